/*
 * Names the calling thread, copying at most 15 bytes so that the name fits 16 with its terminator.
 */
#include "common/ThreadName.h"

#include <cstring>
#include <pthread.h>

namespace zorvek {

void NameThisThread(const char* name) {
    char shortName[16] = {};
    std::strncpy(shortName, name, sizeof shortName - 1);
    pthread_setname_np(pthread_self(), shortName);
}

} // namespace zorvek
