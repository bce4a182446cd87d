#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// The local social-network back end. Initialisation answers later, as a
// network SDK does: the request completes at the start of the next frame
// (or at Pump), then the SDK is initialised and the request's callback runs.
// Every request gets its answer, also one made while another is pending.
// Each app activation appends a JSON line to "activations.jsonl" in the
// data folder:
//   {"time":"2024-05-01T12:34:56.789Z","event":"activate_app","app":"com.halvane.presidium"}
class SocialSdk {
  public:
    static constexpr const char* kFileName = "activations.jsonl";

    static bool IsInitialized();
    static void Init(std::function<void()> onInitComplete);
    // How many initialisation requests are waiting for their answer.
    static int pendingInits();
    // Completes the waiting requests (the run's hook calls it each frame).
    static void Pump();

    // Records an app activation. Before initialisation it is refused with a
    // warning, as the network SDK refuses it. Never throws: a write failure is
    // logged as an error naming the file and the cause. True when recorded.
    static bool ActivateApp();

    // Where the file goes. Without a folder, activations are only logged.
    static void SetDataFolder(std::filesystem::path folder);
    static std::filesystem::path filePath();
    // The application identifier written with each activation (the running Application's by default).
    static void SetAppId(std::string id);

    static void Reset();
};

} // namespace engine
