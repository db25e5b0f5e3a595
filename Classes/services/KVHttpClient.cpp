#include "services/KVHttpClient.h"

#include <curl/curl.h>

namespace {

size_t discardReply(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

KVHttpResult httpPostForm(const std::string& address, const std::string& body, long connectTimeoutMs,
                          long transferTimeoutMs)
{
    CURL* handle = curl_easy_init();
    if (handle == nullptr) {
        return KVHttpResult::NoHandle;
    }
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, transferTimeoutMs);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &discardReply);
    const CURLcode code = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
    return code == CURLE_OK ? KVHttpResult::Sent : KVHttpResult::Failed;
}
