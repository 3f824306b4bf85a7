// demo_academy --port N: serves the demo academy on 127.0.0.1 until interrupted.
// Port 0 picks a free port; the first line printed names it. --log-requests prints every answered
// request ("answered GET /api/me/ 200"), for scripts that wait on what the app asked for.
#include "demo_academy.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    int port = 0;
    bool brokenDownloads = false;
    bool oddData = false;
    bool busyDay = false;
    bool quietChat = false;
    bool logRequests = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--port" && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (arg == "--broken-downloads") {
            brokenDownloads = true;
        } else if (arg == "--odd-data") {
            oddData = true;
        } else if (arg == "--busy-day") {
            busyDay = true;
        } else if (arg == "--quiet-chat") {
            quietChat = true;
        } else if (arg == "--log-requests") {
            logRequests = true;
        } else {
            std::cerr << "usage: demo_academy [--port N] [--broken-downloads] [--odd-data] [--busy-day] "
                         "[--quiet-chat] [--log-requests]\n";
            return 2;
        }
    }

    // Wait for the stop signal on this thread; the server's threads must not receive it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    demo::DemoAcademy academy;
    academy.setBrokenDownloads(brokenDownloads);
    academy.setOddData(oddData);
    academy.classes().setBusyDay(busyDay);
    // The office and the students write by themselves now and then, so new messages come in while
    // the app runs; --quiet-chat: only when written to.
    if (!quietChat) academy.setChatPace({.unprompted = std::chrono::minutes(2)});
    if (logRequests)
        academy.setRequestLog([](const std::string& line) { std::cout << "answered " << line << std::endl; });
    // The room service scripts/demo starts next to it, if any: its address and the secret the
    // academy signs room tokens with.
    if (const char* janus = std::getenv("TLV_JANUS_URL"), *secret = std::getenv("TLV_JANUS_SECRET");
        janus && secret && *janus && *secret) {
        demo::VideoService service{janus, secret, std::nullopt};
        // And the TURN relay it runs, if any ("turn:host:port" and coturn's static-auth-secret).
        if (const char* turn = std::getenv("TLV_TURN_URL"), *turnSecret = std::getenv("TLV_TURN_SECRET");
            turn && turnSecret && *turn && *turnSecret)
            service.turn = demo::TurnService{turn, turnSecret};
        academy.classes().setVideoService(service);
    }
    try {
        academy.start(port);
    } catch (const std::exception& error) {
        std::cerr << "demo_academy: " << error.what() << '\n';
        return 1;
    }

    std::cout << "demo_academy listening on " << academy.lookupOrigin() << std::endl;
    for (const demo::AcademyInfo& info : demo::demoAcademies()) {
        std::cout << "  academy code " << info.code << ": " << info.name << " at "
                  << academy.academyOrigin(info.hostLabel) << '\n';
        for (const demo::Account& account : info.accounts) {
            std::cout << "    " << account.email << " / " << account.password << " (" << account.role;
            if (account.twoStepCode)
                std::cout << ", two-step code " << *account.twoStepCode << ", recovery code "
                          << *account.recoveryCode;
            std::cout << ")\n";
        }
    }
    std::cout << "  end a teacher's sessions: curl -X POST '" << academy.lookupOrigin()
              << "/demo/expire-sessions?email=amina@noor.example'\n"
              << "  break the update download: curl -X POST '" << academy.lookupOrigin()
              << "/demo/downloads?mode=broken' (or mode=stall; mode=ok to undo)" << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    academy.stop();
    return 0;
}
