#pragma once
#include <string>
#include <vector>

#include "Manifest.h"
#include "platform/AssetArchive.h"  // AssetRecord: one row of the archive table

struct PackPaths {
    std::string AssetDir;  // manifest-relative files (SVG, texts)
    std::string FontDir;   // TrueType files
};

// Builds the records of all entries (in parallel on `jobs` threads; the result keeps
// manifest order). False with a message naming the entry on the first failure.
bool BuildRecords(const std::vector<ManifestEntry>& entries, const PackPaths& paths, int jobs,
                  std::vector<AssetRecord>* out, std::string* error);

// UTF-8 to Latin-1; `join` turns every run of white space into one blank, `crlf` ends
// every line with CR LF. False when a character has no Latin-1 code.
bool ConvertText(const std::string& utf8, bool join, bool crlf, std::string* out,
                 std::string* error);

// Writes the archive to path (through a temporary file, so a failed run leaves no half file).
bool WriteArchive(const std::string& path, const std::vector<AssetRecord>& records, std::string* error);

// Writes every record of an archive to dir: images as .png/.jpg, font atlases as .png,
// texts as they are. For looking at what was packed.
bool DumpArchive(const std::string& path, const std::string& dir, std::string* error);
