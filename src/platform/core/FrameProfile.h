#pragma once

namespace engine {

// The CPU time of the frame's thread in each step of one frame, in
// milliseconds. Filled by Application::Step while profiling is on; costs
// nothing otherwise.
struct FrameProfile {
    enum Step { Input, Start, Update, Routines, Animate, LateUpdate, Render, EndOfFrame, Destroy, kSteps };
    double ms[kSteps]{};

    double total() const {
        double t = 0;
        for (double m : ms)
            t += m;
        return t;
    }
    static const char* Name(int step) {
        static const char* const names[kSteps] = {"input",      "start",  "update",     "routines", "animate",
                                                  "lateUpdate", "render", "endOfFrame", "destroy"};
        return step >= 0 && step < kSteps ? names[step] : "?";
    }
    // CPU time of the calling thread, in milliseconds.
    static double ThreadCpuMs();
};

} // namespace engine
