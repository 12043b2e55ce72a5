// Loaded into a tool with LD_PRELOAD by the tests of what a signal does in
// the middle of a write. With TV_TEST_SYNC_MARKER set, the first fsync of a
// regular file creates that marker file, then waits as a very slow disk
// would (a minute at most), so that the test can send its signal while the
// tool's temporary file exists. Every other call goes to the C library.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

extern "C" int fsync(int fd)
{
    static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    const char* marker = std::getenv("TV_TEST_SYNC_MARKER");
    struct stat info {};
    if (marker && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        const int made = ::open(marker, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (made >= 0) {
            ::close(made);
            for (int i = 0; i < 600; ++i)
                ::usleep(100000);
        }
    }
    return real ? real(fd) : 0;
}
