#include "services/KVHttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include "base/SGEndAsked.h"

namespace {

size_t discardReply(char*, size_t size, size_t count, void*) { return size * count; }

// The HTTP library with the few calls made of it. It is loaded on the first
// request, never at the start: it brings a score of libraries of its own
// (TLS, Kerberos, LDAP, ...) whose loading every start would wait for, while
// only a configured collector or report address ever sends anything.
struct CurlCalls {
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    CURLM* (*multiInit)() = nullptr;
    CURLMcode (*multiAddHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
    CURLMcode (*multiWait)(CURLM*, curl_waitfd*, unsigned int, int, int*) = nullptr;
    CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
    CURLMcode (*multiRemoveHandle)(CURLM*, CURL*) = nullptr;
    CURLMcode (*multiCleanup)(CURLM*) = nullptr;

    bool complete() const
    {
        return easyInit != nullptr && easySetopt != nullptr && easyCleanup != nullptr && multiInit != nullptr &&
               multiAddHandle != nullptr && multiPerform != nullptr && multiWait != nullptr &&
               multiInfoRead != nullptr && multiRemoveHandle != nullptr && multiCleanup != nullptr;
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
    resolve(library, "curl_easy_cleanup", calls.easyCleanup);
    resolve(library, "curl_multi_init", calls.multiInit);
    resolve(library, "curl_multi_add_handle", calls.multiAddHandle);
    resolve(library, "curl_multi_perform", calls.multiPerform);
    resolve(library, "curl_multi_wait", calls.multiWait);
    resolve(library, "curl_multi_info_read", calls.multiInfoRead);
    resolve(library, "curl_multi_remove_handle", calls.multiRemoveHandle);
    resolve(library, "curl_multi_cleanup", calls.multiCleanup);
    return calls;
}

const CurlCalls& curl()
{
    static const CurlCalls calls = loadCurl();
    return calls;
}

// Runs the request to its end, its time-outs or the program's end, whichever
// comes first: the wait is on the request's sockets and on the end's
// descriptor at once, so an end signal ends it there and then (a post the
// server held unanswered kept the end back for its whole time-out).
KVHttpResult perform(const CurlCalls& calls, CURL* handle)
{
    if (sg::sgEndAsked()) {
        return KVHttpResult::Ended;
    }
    CURLM* multi = calls.multiInit();
    if (multi == nullptr || calls.multiAddHandle(multi, handle) != CURLM_OK) {
        if (multi != nullptr) {
            calls.multiCleanup(multi);
        }
        return KVHttpResult::NoHandle;
    }
    constexpr int kLongestWaitMs = 1000;
    KVHttpResult result = KVHttpResult::Failed;
    int running = 1;
    CURLMcode step = calls.multiPerform(multi, &running);
    while (step == CURLM_OK && running > 0) {
        if (sg::sgEndAsked()) {
            result = KVHttpResult::Ended;
            break;
        }
        curl_waitfd end{};
        end.fd = sg::sgEndAskedDescriptor();
        end.events = CURL_WAIT_POLLIN;
        int ready = 0;
        step = calls.multiWait(multi, end.fd >= 0 ? &end : nullptr, end.fd >= 0 ? 1u : 0u, kLongestWaitMs, &ready);
        if (step == CURLM_OK) {
            step = calls.multiPerform(multi, &running);
        }
    }
    if (result != KVHttpResult::Ended) {
        int left = 0;
        while (CURLMsg* message = calls.multiInfoRead(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == handle) {
                result = message->data.result == CURLE_OK ? KVHttpResult::Sent : KVHttpResult::Failed;
            }
        }
    }
    calls.multiRemoveHandle(multi, handle);
    calls.multiCleanup(multi);
    return result;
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
    const KVHttpResult result = perform(calls, handle);
    calls.easyCleanup(handle);
    return result;
}
