/*
 * Holds the installed backend in a file-level pointer. Get falls back to a headless instance,
 * created on first use, whenever no backend is installed.
 */
#include "ui/CUiBackend.h"

#include "ui/CHeadlessBackend.h"

namespace DuiLib {

namespace {
IUiBackend* g_backend = nullptr;
} // namespace

CHeadlessBackend& CUiBackend::Headless() {
    static CHeadlessBackend backend;
    return backend;
}

IUiBackend& CUiBackend::Get() {
    return g_backend ? *g_backend : Headless();
}

void CUiBackend::Set(IUiBackend* backend) {
    g_backend = backend;
}

bool CUiBackend::IsHeadless() {
    return g_backend == nullptr;
}

} // namespace DuiLib
