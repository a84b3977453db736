// The main function of a fuzz target built without libFuzzer: it runs the
// target on every file it is given and on every file of every folder it is
// given (not below), in name order, as libFuzzer does with -runs=0. Options
// (arguments starting with '-') belong to libFuzzer and are ignored, so one
// test command line serves both builds. Each input is a buffer of its exact
// size, so that the sanitizers see a read past its end. Exit status 0 when
// every input ran, 1 when a file or folder could not be read.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool Collect(const std::string& path, std::vector<std::string>& files) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode)) {
        files.push_back(path);
        return true;
    }
    DIR* dir = opendir(path.c_str());
    if (dir == nullptr)
        return false;
    std::vector<std::string> found;
    while (dirent* entry = readdir(dir)) {
        std::string file = path + "/" + entry->d_name;
        if (entry->d_name[0] != '.' && stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            found.push_back(file);
    }
    closedir(dir);
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
    return true;
}

bool Run(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto input = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), input.get());
    LLVMFuzzerTestOneInput(input.get(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            continue;
        if (!Collect(argv[i], files)) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i]);
            status = 1;
        }
    }
    for (const std::string& file : files) {
        if (!Run(file)) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], file.c_str());
            status = 1;
        }
    }
    std::printf("%s: %zu inputs replayed\n", argv[0], files.size());
    return status;
}
