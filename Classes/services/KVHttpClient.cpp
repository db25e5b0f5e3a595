#include "services/KVHttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

namespace {

size_t discardReply(char*, size_t size, size_t count, void*) { return size * count; }

// The HTTP library with the few calls made of it. It is loaded on the first
// request, never at the start: it brings a score of libraries of its own
// (TLS, Kerberos, LDAP, ...) whose loading every start would wait for, while
// only a configured collector or report address ever sends anything.
struct CurlCalls {
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;

    bool complete() const
    {
        return easyInit != nullptr && easySetopt != nullptr && easyPerform != nullptr && easyCleanup != nullptr;
    }
};

template <class Function>
void resolve(void* library, const char* name, Function& into)
{
    into = reinterpret_cast<Function>(::dlsym(library, name));
}

CurlCalls loadCurl()
{
    CurlCalls calls;
    // The library the headers above describe, under either TLS build's name.
    void* library = nullptr;
    for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"}) {
        library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr) {
            break;
        }
    }
    if (library == nullptr) {
        return calls;
    }
    // Kept loaded for the rest of the process.
    resolve(library, "curl_easy_init", calls.easyInit);
    resolve(library, "curl_easy_setopt", calls.easySetopt);
    resolve(library, "curl_easy_perform", calls.easyPerform);
    resolve(library, "curl_easy_cleanup", calls.easyCleanup);
    return calls;
}

const CurlCalls& curl()
{
    static const CurlCalls calls = loadCurl();
    return calls;
}

}  // namespace

KVHttpResult httpPostForm(const std::string& address, const std::string& body, long connectTimeoutMs,
                          long transferTimeoutMs)
{
    const CurlCalls& calls = curl();
    if (!calls.complete()) {
        return KVHttpResult::NoHandle;
    }
    CURL* handle = calls.easyInit();
    if (handle == nullptr) {
        return KVHttpResult::NoHandle;
    }
    calls.easySetopt(handle, CURLOPT_URL, address.c_str());
    calls.easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    calls.easySetopt(handle, CURLOPT_POSTFIELDS, body.c_str());
    calls.easySetopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    calls.easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    calls.easySetopt(handle, CURLOPT_TIMEOUT_MS, transferTimeoutMs);
    calls.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    calls.easySetopt(handle, CURLOPT_WRITEFUNCTION, &discardReply);
    const CURLcode code = calls.easyPerform(handle);
    calls.easyCleanup(handle);
    return code == CURLE_OK ? KVHttpResult::Sent : KVHttpResult::Failed;
}
