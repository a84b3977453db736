#pragma once

namespace zorvek {

// Names the calling thread as process listings and profilers show it
// (/proc/<pid>/task/<tid>/comm, top -H, perf). Names longer than 15 bytes
// are cut; a failure is ignored (the name only helps reading measurements).
void NameThisThread(const char* name);

} // namespace zorvek
