// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The picture decoder's process-wide settings and test hooks, apart from its work: the program
// never calls them; tests and benchmarks do.

#include <string>
#include <vector>

struct CPictureDecoderSeam {
    // Off: thumbnails are left to the user-interface thread (the single-thread benchmark).
    static inline bool s_bThumbnailsAhead = true;
    // Workers of decoders made from now on; 0: one per core (benchmarks of smaller machines).
    static inline int s_nWorkers = 0;

    // Decodes of files whose path contains `fragment` sleep `ms` first (empty: none);
    // DelayedDecodes counts them since. A stand-in's decode is known by its path followed by
    // "#1/2", "#1/4" or "#1/8"; a fragment ending in '$' matches only at the end.
    static void DelayDecodesOf(const std::string& fragment, int ms);
    static int DelayedDecodes();
    // Their files, in the order the decodes began.
    static std::vector<std::string> DelayedPaths();
    // Decodes of files whose path contains one of `fragments` wait until it is
    // released (an empty list releases them all), 5 s at most.
    static void HoldDecodesOf(std::vector<std::string> fragments);
    static void ReleaseDecodesOf(const std::string& fragment);
};
