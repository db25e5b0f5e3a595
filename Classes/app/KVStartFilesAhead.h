#pragma once

#include <exception>
#include <optional>
#include <string>
#include <thread>

// The part of the first main menu's opening of its files that needs neither
// the window nor the profile, done on a thread of its own while the window
// opens: the start's check of the static data (data.db, on a connection of
// its own, opened and closed there) and the page codec's fetch of its
// algorithms, which the profile's keyed open then finds done.
//
// Made and destroyed on the main thread, one at a time (a second one made
// while the first lives checks nothing). While its check runs no other
// thread uses a database: the main thread's first use of one, the menu's
// opening of the profile, waits for the outcome first.
class KVStartFilesAhead {
public:
    // Starts the check; where no thread can be started, none runs and the
    // menu checks the data itself.
    KVStartFilesAhead();
    // Waits for the check; an outcome no menu took is dropped.
    ~KVStartFilesAhead();
    KVStartFilesAhead(const KVStartFilesAhead&) = delete;
    KVStartFilesAhead& operator=(const KVStartFilesAhead&) = delete;

    // Waits for the check; its outcome stays for the menu to take.
    void join();

    // The outcome of the check made ahead, once, after waiting for it: a null
    // pointer when the data opened whole, else what the open raised, to be
    // raised again where the menu would have met it. Empty when no check was
    // made ahead or a menu took its outcome already: the caller checks the
    // data itself.
    static std::optional<std::exception_ptr> takeOutcome();

private:
    std::thread m_thread;
    std::exception_ptr m_failure;
    bool m_taken = false;
};
