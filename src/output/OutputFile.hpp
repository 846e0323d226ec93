#ifndef ORVIK_OUTPUT_FILE_HPP
#define ORVIK_OUTPUT_FILE_HPP

#include <fstream>
#include <ostream>
#include <string>

namespace orvik
{
// A file that the headless runner writes. What is written goes to a
// temporary file beside the target, which takes the target's place only when
// the run is complete, or the place of the target's name plus ".partial" when
// it was interrupted; a failed run leaves the target as it was. A target that
// is not a regular file (a terminal, /dev/null, a named pipe) is written
// directly, as there is nothing there to keep; so is another name of an open
// descriptor (/dev/stdout, /dev/fd/N), added to and never replaced.
class OutputFile
{
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Removes the temporary file unless it has been kept.
    ~OutputFile();

    // Checks that `path` can be written, without touching it, and opens the
    // temporary file. Returns an empty string, or one line saying why not,
    // which calls the file `what`.
    std::string open(const std::string& path, const std::string& what);

    bool isOpen() const { return file.is_open(); }
    std::ostream& stream() { return file; }

    // Puts what has been written in its place (see keptPath): finish()
    // then commit(). Returns an empty string, or one line saying why not.
    std::string keep(bool partial);

    // The two halves of keep(), for outputs that are committed together:
    // none replaces an earlier file unless every one of them was written.
    // finish() closes the file and says whether everything written reached
    // it; commit() then renames it into place.
    std::string finish(bool partial);
    std::string commit(bool partial);

    // Where keep(partial) puts the content: the target, or for a partial
    // result the target's name plus ".partial".
    std::string keptPath(bool partial) const;

private:
    std::string target;      // as named on the command line
    std::string destination; // the file that is replaced: symbolic links followed
    std::string temporary;   // empty when writing the target directly, or once kept
    bool direct = false;
    bool finished = false;
    std::string failure; // of finish()
    std::ofstream file;
};
} // namespace orvik

#endif
