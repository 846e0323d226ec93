#ifndef ORVIK_SEED_WORKER_HPP
#define ORVIK_SEED_WORKER_HPP

#include "sim/ColonySnapshot.hpp"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace orvik
{
// One seed of an experiment, run in a process of its own (the random engine
// and the route cache are process-wide, so two seeds cannot share one), and
// the reading of what it reports.
//
// What a worker writes to standard output, flushed at every checkpoint:
//   hill,ROW,COLUMN                  the hill's node, known only to the world
//   images,FINGERPRINT               the images' pixel sizes (ModelImages)
//   ticks,ants,live,...              the single-seed CSV, byte for byte what
//   0,59,59,...                      `--seed S --csv -` writes for the seed
// Exit status 0 when every checkpoint was written, 1 when the world could not
// be generated or a write failed (one line on standard error), 2 for bad
// arguments.
class SeedWorker
{
public:
    // The hidden first argument that makes the runner a worker.
    static constexpr const char* modeArgument = "--seed-worker";

    // The worker's arguments after the program name: the mode, then SEED
    // TICKS EVERY as plain numbers, then NAME=VALUE for each parameter set.
    static std::vector<std::string> arguments(std::uint32_t seed, std::uint32_t ticks, std::uint32_t every,
                                              const std::vector<std::string>& assignments = {});
    // `args` as made by arguments(); returns the exit status.
    static int main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int run(std::uint32_t seed, std::uint32_t ticks, std::uint32_t every, std::ostream& out,
                   std::ostream& err);

    // A worker's standard output, read back. `problem` is empty when the text
    // is a complete report for `ticks` and `every`; otherwise it says what is
    // wrong, and the fields hold what could be read before that (a worker that
    // was killed still tells where its hill was).
    // Read whole, with SeedReportReader's rules.
    struct Report
    {
        bool hasHill = false;
        std::uint32_t hillRow = 0;
        std::uint32_t hillColumn = 0;
        std::string images;
        std::string csv; // everything after the images line
        std::vector<ColonySnapshot> rows;
        std::string problem;
    };
    static Report read(const std::string& output, std::uint32_t ticks, std::uint32_t every);

    // The number of checkpoint rows of a complete run: tick 0, every multiple
    // of `every` up to `ticks`, and `ticks` itself.
    static std::uint64_t checkpoints(std::uint32_t ticks, std::uint32_t every);
};
} // namespace orvik

#endif
