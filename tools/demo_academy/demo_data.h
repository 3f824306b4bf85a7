#pragma once

#include <optional>
#include <string>
#include <vector>

namespace demo {

struct Account {
    int id;
    std::string email;
    std::string password;
    std::string fullName;
    std::string role;
    std::string roleLabel;
    std::optional<std::string> twoStepCode;   // the authenticator code this account asks for
    std::optional<std::string> recoveryCode;  // accepted in place of the code
};

struct AcademyInfo {
    std::string code;       // what a teacher types on the academy-code screen
    std::string hostLabel;  // the academy lives on http://<hostLabel>.localhost:<port>
    std::string name;
    std::optional<std::string> logo;
    std::optional<std::string> brandColor;
    std::vector<Account> accounts;
};

// The academies the demo server holds.
const std::vector<AcademyInfo>& demoAcademies();

}  // namespace demo
