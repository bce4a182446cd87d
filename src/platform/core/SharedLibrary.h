#pragma once
// A shared library opened when it is first needed rather than at the program's
// start: one a run may never use (the sound mixer in a muted run, the picture
// files' library when no screenshot is taken) costs nothing until then, and its
// own dependencies (some twenty for the mixer's decoders) are not mapped at
// every start.
//
// - Functions are looked up by name once, into a table of pointers with the
//   library's own declared types (LATE_FUNCTION below), so a call reads as
//   it would with the library linked.
// - A library or function that cannot be found throws std::runtime_error
//   naming it and the loader's reason; the caller decides what does without.
// - Once opened, a library stays for the process's life (code it registered,
//   such as an audio callback, may still run until the very end).
// - Where the program is linked as one whole (the browser build), opening
//   does nothing and the table takes the linked functions themselves.

#include <string>

namespace engine {

class SharedLibrary {
  public:
    // Opens `name`, a library's file name as the loader looks it up
    // ("libSDL2_mixer-2.0.so.0"). Throws std::runtime_error.
    explicit SharedLibrary(std::string name);

    // The address of `symbol`. Throws std::runtime_error.
    void* Find(const char* symbol) const;
    template <class F> F* Function(const char* symbol) const { return reinterpret_cast<F*>(Find(symbol)); }

    const std::string& name() const { return name_; }

  private:
    std::string name_;
    void* handle_ = nullptr;
};

} // namespace engine

// A member of a function table, named and typed as the library declares `f`.
#define LATE_FUNCTION(f) decltype(&::f) f = nullptr;
// Fills that member from `library` (an engine::SharedLibrary), or with the
// linked function where the program is linked as one whole.
#ifdef __EMSCRIPTEN__
#define LATE_BIND(table, library, f) (table).f = &::f;
#else
#define LATE_BIND(table, library, f) (table).f = (library).Function<decltype(::f)>(#f);
#endif
