#pragma once

namespace sg {

// How the lines of a text sit within its width.
enum SGTextAlignment : int {
    kSGTextAlignmentLeft = 0,
    kSGTextAlignmentCenter = 1,
    kSGTextAlignmentRight = 2,
};

// A label width of this (or any width of 0 or less) means: never wrap.
constexpr float kSGLabelAutomaticWidth = -1.0f;

}  // namespace sg
