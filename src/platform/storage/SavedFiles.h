#pragma once

namespace engine {

// Called after each commit of a store. In a browser the data folder lives in
// the page's memory and this starts writing it back to the browser's own
// storage (in the background; requests made while a write runs are joined
// into one more write after it). Elsewhere the commit is on disk already.
void KeepSavedFiles();

} // namespace engine
