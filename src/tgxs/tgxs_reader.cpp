#include "tgxs/tgxs_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <new>

#include <curl/curl.h>
#include <json/reader.h>

#include "Log/nubra_log.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/utf.h"

namespace velumi::tgxs {

namespace {

constexpr const char *kReaderName = "TgxsReader::TgxsReader";
constexpr const char *kParseName = "TgxsReader::Parse";
constexpr const char *kExportName = "CVelumi::GetTgxsData";

// ---------------------------------------------------------------------------
// Sources

// The lower-case scheme of a "scheme://..." source (RFC 3986 scheme
// characters); empty for a plain path.
std::string SchemeOf(const std::string &source) {
    if (source.empty() || !std::isalpha(static_cast<unsigned char>(source[0]))) return std::string();
    size_t i = 0;
    while (i < source.size()) {
        unsigned char c = static_cast<unsigned char>(source[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') break;
        ++i;
    }
    if (source.compare(i, 3, "://") != 0) return std::string();
    std::string scheme = source.substr(0, i);
    for (char &c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// Percent-encodes the bytes that may not stand in a URL as they are (controls,
// blank, DEL and every byte of a non-ASCII UTF-8 sequence); escapes already
// present are kept. libcurl decodes them again for file URLs.
std::string EncodeUrl(const std::string &url) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (char ch : url) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += ch;
        }
    }
    return out;
}

// The local path that a file URL names, as libcurl would open it: the host
// must be empty, "localhost" or "127.0.0.1"; the path ends at "?" or "#";
// percent-escapes are decoded. False with a reason for another host, no
// path, or an escaped NUL.
bool FileUrlPath(const std::string &url, std::string &path, std::string &why) {
    const std::string rest = url.substr(std::strlen("file://"));
    const size_t slash = rest.find('/');
    std::string host = rest.substr(0, slash);
    for (char &c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (slash == std::string::npos || (!host.empty() && host != "localhost" && host != "127.0.0.1")) {
        why = host.empty() || slash == std::string::npos ? "no path in the file URL" : "a file URL names another host";
        return false;
    }
    const std::string encoded = rest.substr(slash, rest.find_first_of("?#", slash) - slash);
    path.clear();
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size() && std::isxdigit(static_cast<unsigned char>(encoded[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(encoded[i + 2]))) {
            const char c = static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
            if (c == '\0') {
                why = "a file URL with an escaped NUL";
                return false;
            }
            path += c;
            i += 2;
        } else {
            path += encoded[i];
        }
    }
    return true;
}

// The source as it may be traced: a URL without the user name and password
// of its authority ("scheme://user:secret@host/..." -> "scheme://host/...").
std::string TraceableSource(const std::string &source) {
    const size_t scheme = source.find("://");
    if (SchemeOf(source).empty() || scheme == std::string::npos) return source;
    const size_t start = scheme + 3;
    const size_t authorityEnd = source.find_first_of("/?#", start);
    const size_t at = source.rfind('@', authorityEnd == std::string::npos ? std::string::npos : authorityEnd - 1);
    if (at == std::string::npos || at < start || (authorityEnd != std::string::npos && at > authorityEnd))
        return source;
    return source.substr(0, start) + source.substr(at + 1);
}

// The part after the last "/" (not counting a "/" at the very end or at
// index 0), or the whole source when there is none.
std::string FileNameOf(const std::string &source) {
    if (source.size() < 3) return source;
    for (size_t i = source.size() - 2; i >= 1; --i)
        if (source[i] == '/') return source.substr(i + 1);
    return source;
}

// ---------------------------------------------------------------------------
// The private local copy

// Creates an empty file that only this user may read or write (mode 0600,
// unique name) in $TMPDIR, or in /tmp when that fails.
int CreateLocalCopy(std::string &path) {
    const char *env = std::getenv("TMPDIR");
    for (const char *dir : {env, "/tmp"}) {
        if (!dir || !*dir) continue;
        std::string name = std::string(dir) + "/velumi-tgxs-XXXXXX";
        int fd = mkostemp(&name[0], O_CLOEXEC);
        if (fd >= 0) {
            path = name;
            return fd;
        }
    }
    return -1;
}

// Reads at most `limit` bytes from the start of fd; true on success.
bool ReadBack(int fd, size_t limit, std::string &out) {
    out.clear();
    char buffer[65536];
    off_t offset = 0;
    while (out.size() < limit) {
        size_t want = std::min(sizeof buffer, limit - out.size());
        ssize_t n = ::pread(fd, buffer, want, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        offset += n;
    }
    return true;
}

struct FetchResult {
    TgxsStatus status = TgxsStatus::kOk;
    std::string why;
};

// Copies the regular file at `path` into fd.
FetchResult CopyPath(const std::string &path, int fd, size_t maxBytes) {
    FetchResult r;
    // Pipes, devices and directories are refused without blocking.
    bool notRegular = false;
    int in = platform::OpenRegularFile(path, r.why, &notRegular);
    if (in < 0) {
        r.status = notRegular ? TgxsStatus::kNotRegularFile : TgxsStatus::kFetchFailed;
        return r;
    }
    struct stat st;
    if (::fstat(in, &st) != 0) {
        r.status = TgxsStatus::kFetchFailed;
        r.why = std::strerror(errno);
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        r.status = TgxsStatus::kTooLarge;
        r.why = std::to_string(st.st_size) + " bytes";
    } else {
        char buffer[65536];
        size_t total = 0;
        for (;;) {
            ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.status = TgxsStatus::kFetchFailed;
                r.why = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            total += static_cast<size_t>(n);
            if (total > maxBytes) {  // grew while being read
                r.status = TgxsStatus::kTooLarge;
                r.why = "more than " + std::to_string(maxBytes) + " bytes";
                break;
            }
            if (!platform::WriteAll(fd, buffer, static_cast<size_t>(n))) {
                r.status = TgxsStatus::kFetchFailed;
                r.why = std::string("writing the local copy: ") + std::strerror(errno);
                break;
            }
        }
    }
    ::close(in);
    return r;
}

// libcurl, loaded when a URL is first fetched rather than linked: its many
// dependencies would otherwise be loaded and initialised with every program
// that uses the SDK. Its global state is set up once, on first use.
struct CurlApi {
    CURLcode (*globalInit)(long) = nullptr;
    const char *(*strerror)(CURLcode) = nullptr;
    CURL *(*init)() = nullptr;
    CURLcode (*setopt)(CURL *, CURLoption, ...) = nullptr;
    CURLcode (*perform)(CURL *) = nullptr;
    void (*cleanup)(CURL *) = nullptr;
    CURLcode initResult = CURLE_FAILED_INIT;
    std::string loadError;
};

const CurlApi &Curl() {
    static CurlApi api;
    static std::once_flag once;
    std::call_once(once, [] {
        static platform::Library library;
        if (!library.Open("libcurl.so.4", true)) {
            api.loadError = "libcurl.so.4 cannot be loaded: " + library.Error();
            return;
        }
        api.globalInit = reinterpret_cast<CURLcode (*)(long)>(library.Symbol("curl_global_init"));
        api.strerror = reinterpret_cast<const char *(*)(CURLcode)>(library.Symbol("curl_easy_strerror"));
        api.init = reinterpret_cast<CURL *(*)()>(library.Symbol("curl_easy_init"));
        api.setopt = reinterpret_cast<CURLcode (*)(CURL *, CURLoption, ...)>(library.Symbol("curl_easy_setopt"));
        api.perform = reinterpret_cast<CURLcode (*)(CURL *)>(library.Symbol("curl_easy_perform"));
        api.cleanup = reinterpret_cast<void (*)(CURL *)>(library.Symbol("curl_easy_cleanup"));
        if (!api.globalInit || !api.strerror || !api.init || !api.setopt || !api.perform || !api.cleanup) {
            api.loadError = "libcurl.so.4 lacks the easy interface";
            api.globalInit = nullptr;
            return;
        }
        api.initResult = api.globalInit(CURL_GLOBAL_DEFAULT);
    });
    return api;
}

struct CurlSink {
    int fd;
    size_t maxBytes;
    size_t written = 0;
    bool tooLarge = false;
    int writeError = 0;
};

size_t CurlWrite(char *data, size_t size, size_t count, void *user) {
    auto *sink = static_cast<CurlSink *>(user);
    size_t n = size * count;
    if (n > sink->maxBytes - sink->written) {
        sink->tooLarge = true;
        return 0;  // makes libcurl stop with CURLE_WRITE_ERROR
    }
    if (!platform::WriteAll(sink->fd, data, n)) {
        sink->writeError = errno;
        return 0;
    }
    sink->written += n;
    return n;
}

// Downloads `url` (http, https or ftp) into fd. Local files never go through
// libcurl: it would open a pipe named by a file URL and wait for good.
FetchResult FetchUrl(const std::string &url, int fd, const TgxsFetchLimits &limits) {
    FetchResult r;
    const CurlApi &api = Curl();
    if (!api.globalInit) {
        r.status = TgxsStatus::kFetchFailed;
        r.why = api.loadError;
        return r;
    }
    if (api.initResult != CURLE_OK) {
        r.status = TgxsStatus::kFetchFailed;
        r.why = std::string("curl_global_init: ") + api.strerror(api.initResult);
        return r;
    }
    CURL *curl = api.init();
    if (!curl) {
        r.status = TgxsStatus::kFetchFailed;
        r.why = "curl_easy_init failed";
        return r;
    }
    const std::string encoded = EncodeUrl(url);
    char error[CURL_ERROR_SIZE] = "";
    CurlSink sink{fd, limits.maxBytes};
    api.setopt(curl, CURLOPT_URL, encoded.c_str());
    api.setopt(curl, CURLOPT_ERRORBUFFER, error);
    api.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    api.setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
    api.setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    api.setopt(curl, CURLOPT_MAXREDIRS, 5L);
    api.setopt(curl, CURLOPT_FAILONERROR, 1L);
    api.setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without SIGALRM: we run in the host's threads
    api.setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    api.setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    api.setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    api.setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedTimeS);
    api.setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    api.setopt(curl, CURLOPT_WRITEFUNCTION, CurlWrite);
    api.setopt(curl, CURLOPT_WRITEDATA, &sink);
    CURLcode rc = api.perform(curl);
    if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        r.status = TgxsStatus::kTooLarge;
        r.why = "more than " + std::to_string(limits.maxBytes) + " bytes";
    } else if (sink.writeError != 0) {
        r.status = TgxsStatus::kFetchFailed;
        r.why = std::string("writing the local copy: ") + std::strerror(sink.writeError);
    } else if (rc != CURLE_OK) {
        r.status = TgxsStatus::kFetchFailed;
        r.why = error[0] ? error : api.strerror(rc);
    }
    api.cleanup(curl);
    return r;
}

// ---------------------------------------------------------------------------
// Reading values. jsoncpp throws on a wrong-typed access (asInt on a string,
// indexing a non-object), so every value is type-checked first; a value of
// the wrong type is traced and read as missing.

const Json::Value *Member(const Json::Value &object, const char *key) {
    if (!object.isObject()) return nullptr;
    const Json::Value *v = object.find(key, key + std::strlen(key));
    return (v && !v->isNull()) ? v : nullptr;
}

// Counts the wrongly typed values of one parse; only the first
// kTgxsMaxTypeLines are traced one by one.
struct TypeNotes {
    int count = 0;
    void Note(const std::string &where, const char *expected) {
        if (++count <= kTgxsMaxTypeLines)
            NubraLog("[ERROR] %s() \"%s\" is not %s - ignored", kParseName, where.c_str(), expected);
    }
};

std::string ReadString(const Json::Value &object, const char *key, const std::string &where, TypeNotes &notes) {
    const Json::Value *v = Member(object, key);
    if (!v) return std::string();
    if (!v->isString()) {
        notes.Note(where + key, "a string");
        return std::string();
    }
    return v->asString();
}

int32_t ReadInt(const Json::Value &object, const char *key, const std::string &where, TypeNotes &notes) {
    const Json::Value *v = Member(object, key);
    if (!v) return 0;
    if (!v->isInt()) {  // also refuses fractions and values beyond 32 bits
        notes.Note(where + key, "a 32-bit integer");
        return 0;
    }
    return v->asInt();
}

// The object at `key`; null (and traced) when present but not an object.
const Json::Value *ReadObject(const Json::Value &object, const char *key, const std::string &where, TypeNotes &notes) {
    const Json::Value *v = Member(object, key);
    if (v && !v->isObject()) {
        notes.Note(where + key, "an object");
        return nullptr;
    }
    return v;
}

TgxsItem ReadItem(const Json::Value &value, Json::ArrayIndex index, TypeNotes &notes) {
    TgxsItem item;
    const std::string where = "items[" + std::to_string(index) + "]";
    if (!value.isObject()) {
        if (!value.isNull()) notes.Note(where, "an object");
        return item;
    }
    const std::string prefix = where + ".";
    item.page = ReadInt(value, "page", prefix, notes);
    item.title = ReadString(value, "title", prefix, notes);
    if (const Json::Value *g = ReadObject(value, "graphic", prefix, notes)) {
        const std::string gp = prefix + "graphic.";
        item.graphic.name = ReadString(*g, "name", gp, notes);
        item.graphic.data = ReadString(*g, "data", gp, notes);
    }
    if (const Json::Value *t = ReadObject(value, "text", prefix, notes)) {
        const std::string tp = prefix + "text.";
        item.text.name = ReadString(*t, "name", tp, notes);
        item.text.data = ReadString(*t, "data", tp, notes);
        item.text.plain = ReadString(*t, "plain", tp, notes);
    }
    return item;
}

// The first of jsoncpp's error messages, on one line.
std::string FirstError(const Json::Reader &reader) {
    std::vector<Json::Reader::StructuredError> errors = reader.getStructuredErrors();
    if (errors.empty()) return "unknown error";
    std::string text = errors.front().message + " at byte " + std::to_string(errors.front().offset_start);
    for (char &c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// ---------------------------------------------------------------------------
// Pruning. A document of millions of tiny values would cost jsoncpp gigabytes
// and minutes, though the reader keeps only a handful of strings per item. So
// the document is first walked once, validated, and copied down to what the
// reader reads: the root's four strings and, of the last "items" array, the
// first kTgxsMaxItems elements with their known keys. Every other value is
// checked and dropped; a kept key whose value is an array or object keeps an
// empty one, so that its wrong type is still seen and traced. The copy is
// never larger than the document; jsoncpp then parses the copy.

class Pruner {
public:
    enum Result { kPruned, kNotAnObject, kInvalid };

    Pruner(const char *begin, const char *end) : begin_(begin), p_(begin), end_(end) {}

    Result Run(std::string &out) {
        out.clear();
        out.reserve(static_cast<size_t>(end_ - p_) / 4);
        out_ = &out;
        if (!Space()) return kInvalid;
        if (p_ < end_ && *p_ == '{') {
            out.push_back('{');
            if (!Object(1, [this](const std::string &key, int depth) { return RootMember(key, depth); }))
                return kInvalid;
            out.push_back('}');
            return kPruned;  // what follows the root is ignored, as jsoncpp does
        }
        return Skip(1) ? kNotAnObject : kInvalid;
    }

    // Why the walk failed, with the byte offset.
    std::string Error() const { return error_ + " at byte " + std::to_string(errorAt_ - begin_); }
    // Elements of the last "items" array, kept or not.
    size_t ItemsSeen() const { return itemsSeen_; }

private:
    using MemberFn = std::function<bool(const std::string &key, int depth)>;

    bool Fail(const char *what) {
        if (error_.empty()) {
            error_ = what;
            errorAt_ = p_;
        }
        return false;
    }

    // Blanks and comments (jsoncpp's reader allows // and /* */ comments).
    bool Space() {
        while (p_ < end_) {
            const char c = *p_;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++p_;
            } else if (c == '/' && end_ - p_ >= 2 && p_[1] == '/') {
                while (p_ < end_ && *p_ != '\n' && *p_ != '\r') ++p_;
            } else if (c == '/' && end_ - p_ >= 2 && p_[1] == '*') {
                const char *close = nullptr;
                for (const char *q = p_ + 2; q + 1 < end_; ++q)
                    if (q[0] == '*' && q[1] == '/') {
                        close = q;
                        break;
                    }
                if (!close) return Fail("unterminated comment");
                p_ = close + 2;
            } else {
                break;
            }
        }
        return true;
    }

    // A string token, quotes included; p_ is left after it.
    bool String(const char *&token) {
        token = p_;
        ++p_;
        while (p_ < end_) {
            const char c = *p_++;
            if (c == '"') return true;
            if (c != '\\') continue;
            if (p_ >= end_) break;
            const char e = *p_++;
            if (e == 'u') {
                for (int i = 0; i < 4; ++i, ++p_)
                    if (p_ >= end_ || !std::isxdigit(static_cast<unsigned char>(*p_)))
                        return Fail("bad \\u escape in a string");
            } else if (!std::strchr("\"\\/bfnrt", e) || e == '\0') {
                --p_;
                return Fail("bad escape sequence in a string");
            }
        }
        return Fail("missing '\"' at the end of a string");
    }

    // A number or true, false, null.
    bool Scalar() {
        const char *start = p_;
        if (*p_ == '-' || std::isdigit(static_cast<unsigned char>(*p_))) {
            ++p_;
            while (p_ < end_ && (std::isdigit(static_cast<unsigned char>(*p_)) || std::strchr(".eE+-", *p_))) ++p_;
            if (p_ - start == 1 && *start == '-') return Fail("bad number");
            return true;
        }
        for (const char *word : {"true", "false", "null"}) {
            const size_t n = std::strlen(word);
            if (static_cast<size_t>(end_ - p_) >= n && std::memcmp(p_, word, n) == 0) {
                p_ += n;
                return true;
            }
        }
        return Fail("value, object or array expected");
    }

    bool Deeper(int depth) { return depth <= kMaxDepth || Fail("nesting too deep"); }

    // Any value, checked and dropped.
    bool Skip(int depth) {
        if (!Deeper(depth)) return false;
        if (p_ >= end_) return Fail("value expected");
        if (*p_ == '{') return Object(depth, [this](const std::string &, int d) { return Skip(d); });
        if (*p_ == '[') return Array(depth, [this](size_t, int d) { return Skip(d); });
        if (*p_ == '"') {
            const char *token;
            return String(token);
        }
        return Scalar();
    }

    // A value kept as it is when it is a string, number or literal; an array
    // or object is checked and kept empty.
    bool Keep(int depth) {
        if (!Deeper(depth)) return false;
        if (p_ >= end_) return Fail("value expected");
        const char *start = p_;
        if (*p_ == '{' || *p_ == '[') {
            const bool object = *p_ == '{';
            if (!Skip(depth)) return false;
            out_->append(object ? "{}" : "[]");
            return true;
        }
        if (*p_ == '"') {
            const char *token;
            if (!String(token)) return false;
        } else if (!Scalar()) {
            return false;
        }
        out_->append(start, static_cast<size_t>(p_ - start));
        return true;
    }

    // An object; onMember parses each member's value (p_ at its first byte).
    bool Object(int depth, const MemberFn &onMember) {
        ++p_;  // '{'
        if (!Space()) return false;
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            if (p_ >= end_ || *p_ != '"') return Fail("missing '}' or object member name");
            const char *token;
            if (!String(token)) return false;
            const std::string key = Key(token, p_);
            if (!Space()) return false;
            if (p_ >= end_ || *p_ != ':') return Fail("missing ':' after object member name");
            ++p_;
            if (!Space()) return false;
            if (!onMember(key, depth + 1)) return false;
            bool more = false;
            if (!Next('}', more, "missing ',' or '}' in object")) return false;
            if (!more) return true;
        }
    }

    bool Array(int depth, const std::function<bool(size_t index, int depth)> &onElement) {
        ++p_;  // '['
        if (!Space()) return false;
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (size_t i = 0;; ++i) {
            if (!onElement(i, depth + 1)) return false;
            bool more = false;
            if (!Next(']', more, "missing ',' or ']' in array")) return false;
            if (!more) return true;
        }
    }

    // After a member or element: a ',' (with the space after it) sets `more`, `close` clears
    // it; anything else fails with `missing`.
    bool Next(char close, bool &more, const char *missing) {
        if (!Space()) return false;
        if (p_ < end_ && *p_ == ',') {
            ++p_;
            more = true;
            return Space();
        }
        if (p_ < end_ && *p_ == close) {
            ++p_;
            more = false;
            return true;
        }
        return Fail(missing);
    }

    // The decoded key (only keys with escapes need jsoncpp's help).
    static std::string Key(const char *token, const char *after) {
        if (!std::memchr(token, '\\', static_cast<size_t>(after - token)))
            return std::string(token + 1, static_cast<size_t>(after - token - 2));
        Json::Value v;
        Json::Reader reader;
        return reader.parse(token, after, v, false) && v.isString() ? v.asString() : std::string();
    }

    void KeyOut(const std::string &key) {
        if (out_->back() != '{') out_->push_back(',');
        out_->push_back('"');
        out_->append(key);  // only known keys, which need no escapes
        out_->append("\":");
    }

    // A member whose value is kept when its key is one of `keys`.
    bool KeepIf(const std::string &key, int depth, std::initializer_list<const char *> keys) {
        for (const char *k : keys)
            if (key == k) {
                KeyOut(key);
                return Keep(depth);
            }
        return Skip(depth);
    }

    // An object whose members are filtered by `member`; any other value Kept.
    bool Filtered(int depth, const MemberFn &member) {
        if (!Deeper(depth)) return false;
        if (p_ >= end_ || *p_ != '{') return Keep(depth);
        out_->push_back('{');
        if (!Object(depth, member)) return false;
        out_->push_back('}');
        return true;
    }

    bool RootMember(const std::string &key, int depth) {
        if (key != "items") return KeepIf(key, depth, {"title", "lang", "lang_option", "device"});
        KeyOut(key);
        if (!Deeper(depth)) return false;
        if (p_ >= end_ || *p_ != '[') return Keep(depth);
        itemsSeen_ = 0;
        out_->push_back('[');
        const bool ok = Array(depth, [this](size_t index, int d) {
            ++itemsSeen_;
            if (index >= kTgxsMaxItems) return Skip(d);
            if (index > 0) out_->push_back(',');
            return Filtered(d, [this](const std::string &k, int dd) { return ItemMember(k, dd); });
        });
        out_->push_back(']');
        return ok;
    }

    bool ItemMember(const std::string &key, int depth) {
        if (key == "graphic" || key == "text") {
            KeyOut(key);
            const bool text = key == "text";
            return Filtered(depth, [this, text](const std::string &k, int d) {
                return text ? KeepIf(k, d, {"name", "data", "plain"}) : KeepIf(k, d, {"name", "data"});
            });
        }
        return KeepIf(key, depth, {"page", "title"});
    }

    // Deeper documents are refused (jsoncpp's reader would allow 1000 levels,
    // at the cost of a deep stack in the caller's thread).
    static constexpr int kMaxDepth = kTgxsMaxDepth;

    const char *begin_;
    const char *p_;
    const char *end_;
    std::string *out_ = nullptr;
    std::string error_;
    const char *errorAt_ = nullptr;
    size_t itemsSeen_ = 0;
};

}  // namespace

const char *TgxsStatusText(TgxsStatus status) {
    switch (status) {
    case TgxsStatus::kOk: return "ok";
    case TgxsStatus::kNoSource: return "no source";
    case TgxsStatus::kUnsupportedScheme: return "unsupported URL scheme";
    case TgxsStatus::kLocalCopyFailed: return "local copy failed";
    case TgxsStatus::kFetchFailed: return "fetch failed";
    case TgxsStatus::kNotRegularFile: return "not a regular file";
    case TgxsStatus::kTooLarge: return "document too large";
    case TgxsStatus::kInvalidJson: return "invalid JSON";
    case TgxsStatus::kNotAnObject: return "root is not an object";
    case TgxsStatus::kOutOfMemory: return "out of memory";
    }
    return "unknown";
}

TgxsReader::TgxsReader() = default;

TgxsReader::TgxsReader(const char *source, const TgxsFetchLimits &limits) {
    if (!source || !*source) {
        status_ = TgxsStatus::kNoSource;
        NubraLog("[ERROR] %s() no source given", kReaderName);
        return;
    }
    try {
        source_ = source;
        source16_ = platform::Utf8ToUtf16(source_);
        fileName_ = FileNameOf(source_);
        fileName16_ = platform::Utf8ToUtf16(fileName_);
        Load(limits);
    } catch (const std::exception &e) {
        Clear();
        status_ = dynamic_cast<const std::bad_alloc *>(&e) ? TgxsStatus::kOutOfMemory : TgxsStatus::kFetchFailed;
        NubraLog("[ERROR] %s() %s - %s", kReaderName, TgxsStatusText(status_), e.what());
    }
}

TgxsReader::~TgxsReader() = default;

TgxsReader::LocalCopy::~LocalCopy() {
    if (!name.empty()) ::unlink(name.c_str());
}

void TgxsReader::Load(const TgxsFetchLimits &limits) {
    const std::string scheme = SchemeOf(source_);
    if (!scheme.empty() && scheme != "http" && scheme != "https" && scheme != "ftp" && scheme != "file") {
        status_ = TgxsStatus::kUnsupportedScheme;
        NubraLog("[ERROR] %s() unsupported URL scheme - %s", kReaderName, TraceableSource(source_).c_str());
        return;
    }
    struct Fd {
        int fd;
        ~Fd() {
            if (fd >= 0) ::close(fd);
        }
    } copy{CreateLocalCopy(local_.name)};
    const int fd = copy.fd;
    if (fd < 0) {
        status_ = TgxsStatus::kLocalCopyFailed;
        NubraLog("[ERROR] %s() cannot create the local copy - %s", kReaderName, std::strerror(errno));
        return;
    }
    local_.name16 = platform::Utf8ToUtf16(local_.name);

    FetchResult fetched;
    std::string path;
    if (scheme.empty()) {
        fetched = CopyPath(source_, fd, limits.maxBytes);
    } else if (scheme != "file") {
        fetched = FetchUrl(source_, fd, limits);
    } else if (FileUrlPath(source_, path, fetched.why)) {
        fetched = CopyPath(path, fd, limits.maxBytes);
    } else {
        fetched.status = TgxsStatus::kFetchFailed;
    }
    std::string text;
    if (fetched.status == TgxsStatus::kOk && !ReadBack(fd, limits.maxBytes, text)) {
        fetched.status = TgxsStatus::kFetchFailed;
        fetched.why = std::string("reading the local copy: ") + std::strerror(errno);
    }
    if (fetched.status != TgxsStatus::kOk) {
        status_ = fetched.status;
        NubraLog("[ERROR] %s() %s - %s: %s", kReaderName, TgxsStatusText(fetched.status),
            TraceableSource(source_).c_str(), fetched.why.c_str());
        return;
    }
    Parse(text.data(), text.size());
}

void TgxsReader::Clear() {
    root_ = Json::Value();
    itemsInDocument_ = 0;
    title_.clear();
    lang_.clear();
    langOption_.clear();
    device_.clear();
    items_.clear();
}

bool TgxsReader::Parse(const char *data, size_t size) {
    Clear();
    if (!data) {
        data = "";
        size = 0;
    }
    // A UTF-8 byte-order mark is allowed before the document.
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        data += 3;
        size -= 3;
    }
    try {
        std::string pruned;
        Pruner pruner(data, data + size);
        const Pruner::Result walked = pruner.Run(pruned);
        if (walked == Pruner::kInvalid) {
            status_ = TgxsStatus::kInvalidJson;
            NubraLog("[ERROR] %s() invalid JSON - %s", kParseName, pruner.Error().c_str());
            return false;
        }
        if (walked == Pruner::kNotAnObject) {
            status_ = TgxsStatus::kNotAnObject;
            NubraLog("[ERROR] %s() the document is not a JSON object", kParseName);
            return false;
        }
        Json::Reader reader;
        bool ok;
        try {
            ok = reader.parse(pruned.data(), pruned.data() + pruned.size(), root_, false);
        } catch (const Json::Exception &e) {
            Clear();
            status_ = TgxsStatus::kInvalidJson;
            NubraLog("[ERROR] %s() invalid JSON - %s", kParseName, e.what());
            return false;
        }
        if (!ok || !root_.isObject()) {
            // A number or string that the walk let through but jsoncpp refuses.
            Clear();  // the reader leaves a partial tree behind
            status_ = TgxsStatus::kInvalidJson;
            NubraLog("[ERROR] %s() invalid JSON - %s", kParseName, FirstError(reader).c_str());
            return false;
        }
        status_ = TgxsStatus::kOk;
        TypeNotes notes;
        title_ = ReadString(root_, "title", "", notes);
        lang_ = ReadString(root_, "lang", "", notes);
        langOption_ = ReadString(root_, "lang_option", "", notes);
        device_ = ReadString(root_, "device", "", notes);
        if (const Json::Value *items = Member(root_, "items")) {
            if (!items->isArray()) {
                notes.Note("items", "an array");
            } else {
                items_.reserve(items->size());
                for (Json::ArrayIndex i = 0; i < items->size(); ++i) items_.push_back(ReadItem((*items)[i], i, notes));
                itemsInDocument_ = pruner.ItemsSeen();
            }
        }
        if (notes.count > kTgxsMaxTypeLines)
            NubraLog("[ERROR] %s() %d more wrongly typed values ignored", kParseName, notes.count - kTgxsMaxTypeLines);
        if (itemsInDocument_ > items_.size())
            NubraLog("[CAUTION] %s() %zu items kept, %zu more ignored", kParseName, items_.size(),
                itemsInDocument_ - items_.size());
        return true;
    } catch (const std::exception &e) {
        // Out of memory, or a jsoncpp access that the type checks should
        // have kept from throwing.
        Clear();
        status_ = dynamic_cast<const std::bad_alloc *>(&e) ? TgxsStatus::kOutOfMemory : TgxsStatus::kInvalidJson;
        NubraLog("[ERROR] %s() %s - %s", kParseName, TgxsStatusText(status_), e.what());
        return false;
    }
}

void TgxsReader::Dump() const {
    // The lock is taken per line, not for the whole dump: a long document must
    // not hold up the protocol threads. At most kTgxsDumpItems items are
    // written, so the dump is at most kTgxsMaxDumpLines lines.
    NubraLog("TGXS source : %s", TraceableSource(source_).c_str());
    NubraLog("TGXS title(%s) lang(%s) lang_option(%s) device(%s) items(%d)", title_.c_str(), lang_.c_str(),
        langOption_.c_str(), device_.c_str(), itemCount());
    const int32_t shown = std::min<int32_t>(itemCount(), kTgxsDumpItems);
    for (int32_t i = 0; i < shown; ++i) {
        const TgxsItem &it = items_[static_cast<size_t>(i)];
        NubraLog("TGXS item[%d] page(%d) title(%s)", i, it.page, it.title.c_str());
        NubraLog("TGXS item[%d] graphic name(%s) data(%s)", i, it.graphic.name.c_str(), it.graphic.data.c_str());
        NubraLog("TGXS item[%d] text name(%s) plain(%s) data(%s)", i, it.text.name.c_str(), it.text.plain.c_str(),
            it.text.data.c_str());
    }
    if (shown < itemCount()) NubraLog("TGXS items %d to %d not written", shown, itemCount() - 1);
}

int GetTgxsData(const char *path) noexcept {
    try {
        NubraLog("[OK] %s()", kExportName);
        TgxsReader reader(path);
        if (reader.status() != TgxsStatus::kOk) {
            NubraLog("[ERROR] %s() no document read - %s", kExportName, TgxsStatusText(reader.status()));
            return 0;
        }
        reader.Dump();
        NubraLog("[OK] %s() successed", kExportName);
    } catch (const std::exception &e) {
        // Out of memory on a huge document; the reader's destructor has removed the copy.
        NubraLog("[ERROR] %s() failed - %s", kExportName, e.what());
    } catch (...) {
        NubraLog("[ERROR] %s() failed", kExportName);
    }
    return 0;
}

}  // namespace velumi::tgxs
