#pragma once

namespace sg {

// Languages the engine reports; the game picks its texts by them.
enum sgLanguageType : int {
    kSGLanguageEnglish = 0,
    kSGLanguageChinese = 1,
    kSGLanguageFrench = 2,
    kSGLanguageItalian = 3,
    kSGLanguageGerman = 4,
    kSGLanguageSpanish = 5,
    kSGLanguageDutch = 6,
    kSGLanguageRussian = 7,
    kSGLanguageKorean = 8,
    kSGLanguageJapanese = 9,
    kSGLanguageHungarian = 10,
    kSGLanguagePortuguese = 11,
    kSGLanguageArabic = 12,
};

// Platform codes that getTargetPlatform answers; the game was written for the
// desktop code 0.
enum SGTargetPlatform : int {
    kSGTargetDesktop = 0,
};

// What the application object offers: the game's delegate implements the
// three life-cycle hooks.
class SGApplicationProtocol {
public:
    virtual ~SGApplicationProtocol() = default;

    // Called once when the loop starts; false ends the program at once.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window was minimised.
    virtual void applicationDidEnterBackground() = 0;
    // The window was restored.
    virtual void applicationWillEnterForeground() = 0;
    // The program is asked to end (its window closed, or SIGTERM or SIGHUP):
    // the last moment to keep what the user would lose. The director ends
    // after it. Also called when the display went away, just before the
    // process ends: it must then draw nothing and touch no window.
    virtual void applicationWillTerminate() {}
    // Asked first when the window is closed: false holds the close, and the
    // program goes on (it shows why, and what a second close gives up).
    // Never asked for an end signal, nor when the display went away.
    virtual bool applicationMayTerminate() { return true; }
    // Seconds between frames.
    virtual void setAnimationInterval(double interval) = 0;
    virtual sgLanguageType getCurrentLanguage() = 0;
    virtual int getTargetPlatform() = 0;
};

}  // namespace sg
