// A small program for looking at the crowd demo by eye: renders it offscreen (or in a window)
// and writes a PNG. Usage: render_demo_shot OUT.png [crowd] [WxH] [frames] [--window] [--showcase]
#include "engine/platform/Screenshot.h"
#include "game/assets/demo/DemoCrowd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s OUT.png [crowd] [WxH] [frames] [--window] [--showcase]\n", argv[0]);
        return 2;
    }
    DemoOptions options;
    options.screenshotPath = argv[1];
    options.offscreen = true;
    options.crowd = argc > 2 ? std::atoi(argv[2]) : 300;
    if (argc > 3 && !engine::ParseSize(argv[3], options.width, options.height))
    {
        std::fprintf(stderr, "render_demo_shot: '%s' is not a size like 540x960\n", argv[3]);
        return 2;
    }
    options.frames = argc > 4 ? std::atoi(argv[4]) : 90;
    for (int i = 5; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--window") == 0)
        {
            options.offscreen = false;
        }
        else if (std::strcmp(argv[i], "--showcase") == 0)
        {
            options.showcase = true;
        }
    }
    return RunDemoCrowd(options);
}
