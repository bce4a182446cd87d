#include "content/GameMain.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

int RunGame(const GameOptions& options) {
    engine::Log::SetVerbose(options.verbose);
    std::vector<ScriptAction> script;
    if (!options.scriptFile.empty()) {
        std::ifstream in(options.scriptFile);
        if (!in) {
            std::fprintf(stderr, "presidium: cannot read the script '%s'\n", options.scriptFile.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        try {
            script = ParseScript(ss.str());
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "presidium: %s: %s\n", options.scriptFile.c_str(), e.what());
            return 2;
        }
    }
    if (options.seed) engine::Random::InitState(*options.seed);

    engine::Application app;
    app.isHeadless = options.headless;
    const double limit = options.secondsGiven ? options.seconds : (options.headless ? 0 : 0);
    double t = 0;
    while (!app.hasQuit()) {
        app.Step(1.0f / 60.0f);
        t += 1.0 / 60.0;
        if (limit > 0 && t + 1e-9 >= limit) app.Quit();
        if (limit <= 0 && options.headless) app.Quit();
    }
    return 0;
}
