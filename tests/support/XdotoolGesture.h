#pragma once
// A hand's gesture sent to the X server by one xdotool process (Debian
// package xdotool), as the desktop's own input arrives: the events of one
// gesture follow each other with no pause but those asked for, and the next
// gesture comes as soon as the process that sent this one has ended.
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace tvtest {

// Runs `xdotool` with the commands given (each word an argument) and waits
// for its end; false when it could not run or failed.
inline bool RunXdotool(const std::vector<std::string>& words)
{
    std::vector<std::string> args{"xdotool"};
    args.insert(args.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The words of a left-button drag: the pointer to `from`, the press, `moves`
// even steps to `to` and the release there; with a `gap` (xdotool's sleep,
// in seconds: "0.008"), that pause before each step and the release, as a
// hand's events come.
inline std::vector<std::string> DragWords(const int from[2], const int to[2], int moves, const char* gap = nullptr)
{
    auto move = [](std::vector<std::string>& w, int x, int y) {
        w.insert(w.end(), {"mousemove", std::to_string(x), std::to_string(y)});
    };
    auto pause = [gap](std::vector<std::string>& w) {
        if (gap)
            w.insert(w.end(), {"sleep", gap});
    };
    std::vector<std::string> words;
    move(words, from[0], from[1]);
    words.insert(words.end(), {"mousedown", "1"});
    for (int k = 1; k <= moves; ++k) {
        pause(words);
        move(words, from[0] + (to[0] - from[0]) * k / moves, from[1] + (to[1] - from[1]) * k / moves);
    }
    pause(words);
    words.insert(words.end(), {"mouseup", "1"});
    return words;
}

} // namespace tvtest
