#pragma once

#include <string>
#include <vector>

// Compiles help sources (UTF-8 text, see help/) into the binary help file the
// program reads: the signature FBHF, the length of the file minus 8, the
// position of the index, one topic record per topic in the order of the
// sources, and the index record, which covers the numbers 0 to the highest
// topic, 0 standing for a number without a topic.
//
// The names of the topics and of the cross references are the help contexts
// of contextsHeader (lines `hcName = number,`) and hcNoContext for topic 0.
//
// Every refusal is appended to errors as "file:line: message" (or "file:
// message" for the file as a whole), in the order of the sources and their
// lines. On any of them nothing is written and an older outFile stays as it
// was: the file is written beside outFile and renamed into place only when
// the whole of it was written. True when the help file was written.
bool CompileHelp(const std::vector<std::string>& sourceFiles, const std::string& contextsHeader,
                 const std::string& outFile, std::vector<std::string>& errors);
