#pragma once

#include <QString>

namespace tlv {

enum class SignInStep {
    done,       // signed in
    needsCode,  // the account asks for the two-step code
    failed,     // `message` says why
};

struct SignInResult {
    SignInStep step = SignInStep::failed;
    QString message;  // empty unless the step failed

    static SignInResult done() { return {SignInStep::done, {}}; }
    static SignInResult needsCode() { return {SignInStep::needsCode, {}}; }
    static SignInResult failed(QString message) { return {SignInStep::failed, std::move(message)}; }
};

}  // namespace tlv
