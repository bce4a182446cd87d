/*
 * Turns the command line into options, answers help and version requests on stdout, and otherwise
 * hands control to RunGame, whose result becomes the exit code. Options that do not parse end the
 * program with 2, and a standard exception out of the game with 1; both messages go to stderr
 * through PrintableText.
 */
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "content/GameMain.h"
#include "content/GameOptions.h"
#include "platform/core/PrintableText.h"
#include "platform/core/Runtime.h"
#include "presidium/Version.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    GameOptions options;
    try {
        options = ParseOptions(args);
    } catch (const OptionsError& e) {
        std::fprintf(stderr, "presidium: %s\n", engine::PrintableText(e.what()).c_str());
        return 2;
    }
    // Help wins when both flags are given, and either one returns before the Runtime is made.
    if (options.help) {
        std::fputs(OptionsUsage("presidium").c_str(), stdout);
        return 0;
    }
    if (options.version) {
        const std::string revision = PRESIDIUM_REVISION;
        std::printf("Presidium %s%s\n", PRESIDIUM_VERSION,
                    revision.empty() ? "" : (" (revision " + revision + ")").c_str());
        return 0;
    }
    // The program's run context, for what runs around the game's own (a browser
    // page's main never returns: there it stays for the page's life).
    auto runtime = std::make_unique<engine::Runtime>();
    try {
        return RunGame(options, GameExit::Quick);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "presidium: %s\n", engine::PrintableText(e.what()).c_str());
        return 1;
    }
}
