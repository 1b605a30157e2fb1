#include "platform/AssetArchive.h"

#include <sqlite3.h>
#include <strings.h>
#include <sys/stat.h>

#include "platform/Checksum.h"

bool AssetArchive::Open(const std::string& path, std::string* error) {
    Items.clear();
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Items.clear();
        return false;
    };
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail("The asset archive \"" + path + "\" is missing.");
    if (st.st_size > kMaxBytes) return fail("The asset archive \"" + path + "\" is too large to be an archive.");

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return fail("The asset archive \"" + path + "\" cannot be opened.");
    }
    // Every page is read once, in order: a large page cache would only raise the peak.
    sqlite3_exec(db, "PRAGMA cache_size=-128", nullptr, nullptr, nullptr);
    sqlite3_stmt* st_ = nullptr;
    const char* sql =
        "SELECT key, kind, width, height, pattern_w, pattern_h, crc32, data FROM records ORDER BY ord";
    if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return fail("The asset archive \"" + path + "\" is damaged or not an archive.");
    }
    int rc;
    while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
        AssetRecord r;
        auto text = [&](int i) {
            const unsigned char* t = sqlite3_column_text(st_, i);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        r.Key = text(0);
        r.Kind = text(1);
        r.Width = sqlite3_column_int64(st_, 2);
        r.Height = sqlite3_column_int64(st_, 3);
        r.PatternWidth = sqlite3_column_int64(st_, 4);
        r.PatternHeight = sqlite3_column_int64(st_, 5);
        const sqlite3_int64 sum = sqlite3_column_int64(st_, 6);
        const void* blob = sqlite3_column_blob(st_, 7);
        const int n = sqlite3_column_bytes(st_, 7);
        if (blob && n > 0) r.Data.assign(static_cast<const char*>(blob), static_cast<size_t>(n));
        r.Checksum = Crc32(r.Data);
        if (sum != static_cast<sqlite3_int64>(r.Checksum) || sqlite3_column_type(st_, 6) != SQLITE_INTEGER) {
            sqlite3_finalize(st_);
            sqlite3_close(db);
            return fail("The asset archive \"" + path + "\" is damaged: the record \"" + r.Key +
                        "\" does not match its checksum.");
        }
        Items.push_back(std::move(r));
    }
    sqlite3_finalize(st_);
    sqlite3_close(db);
    if (rc != SQLITE_DONE) return fail("The asset archive \"" + path + "\" is damaged.");
    return true;
}

const AssetRecord* AssetArchive::Find(std::string_view key) const {
    for (const auto& r : Items)
        if (r.Key.size() == key.size() && strncasecmp(r.Key.data(), key.data(), key.size()) == 0)
            return &r;
    return nullptr;
}

void AssetArchive::ReleaseData(std::string_view kind) {
    for (auto& r : Items)
        if (r.Kind == kind) std::string().swap(r.Data);
}

std::string AssetArchive::ReadText(std::string_view key) const {
    const AssetRecord* r = Find(key);
    return r ? r->Data : std::string();
}
