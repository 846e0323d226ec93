#ifndef ORVIK_OPTION_FIELDS_HPP
#define ORVIK_OPTION_FIELDS_HPP

#include <string>
#include <vector>

namespace orvik
{
// The values of the headless runner's options as given, each checked alone
// at most (CommandLine), before the checks that need more than one
// (HeadlessOptions). An empty string is an option not given. The command
// line is read into them, and an experiment file (ExperimentFile) fills the
// experiment's.
struct OptionFields
{
    std::string seed, seeds, ticks, every, csv, plot, summary, csvDir, shard, jobs;
    std::string mergeSeeds;
    std::vector<std::string> mergeFiles;
    bool quiet = false;
    bool allowMissingImages = false;
    bool resume = false;
    std::vector<std::string> assignments;
    std::vector<std::string> variations;
    std::string compare;
    std::string sweepBaseline; // a sweep's --baseline (compare's is `baseline`)
    std::string mergeCompare, mergeBaseline;
    std::string mergePlot, mergeCsvDir;
    std::string plotDiff, mergePlotDiff;
    std::string experimentFile;
    std::string comparedSummary, baseline;
    std::string effects, mergeEffects, compareEffects; // a sweep's, merge's and compare's --effects
    // A design's factors (NAME=LO:HI), method, seed, or a design file; the
    // `design` command's file to write.
    std::vector<std::string> ranges;
    std::string design, designSeed, designFile;
    std::string designOut;
    // sensitivity RUNS.csv --design-file D.csv ...
    std::string sensitivityRuns, sensitivityDesign, sensitivityLevels, sensitivityBootstrap;
    std::string sensitivityOut, sensitivityPlot;
    std::vector<std::string> sensitivityOutcomes;
    // An experiment's and a merge's --sensitivity S.csv, and a merge's --design-file.
    std::string sensitivity, mergeSensitivity, mergeDesignFile;
};
} // namespace orvik

#endif
