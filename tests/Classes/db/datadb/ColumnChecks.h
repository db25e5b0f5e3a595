#pragma once

// Checks of a row model against a table of its columns: each entry names the
// column, the getter that must return it and the value expected.

#include <gtest/gtest.h>

#include <string>

namespace datadbtest {

template <class Model>
struct IntColumn {
    const char* column;
    int (Model::*get)() const;
    int value;
};

template <class Model>
struct TextColumn {
    const char* column;
    std::string (Model::*get)() const;
    std::string value;
};

template <class Model, class Row, size_t N>
void expectInts(const Row* row, const IntColumn<Model> (&columns)[N])
{
    for (const IntColumn<Model>& c : columns) {
        EXPECT_EQ((row->*c.get)(), c.value) << c.column;
    }
}

template <class Model, class Row, size_t N>
void expectTexts(const Row* row, const TextColumn<Model> (&columns)[N])
{
    for (const TextColumn<Model>& c : columns) {
        EXPECT_EQ((row->*c.get)(), c.value) << c.column;
    }
}

// Every integer column reads `value` (all but those in `except`), every text "".
template <class Model, class Row, size_t N>
void expectAllInts(const Row* row, const IntColumn<Model> (&columns)[N], int value, const char* except = "")
{
    for (const IntColumn<Model>& c : columns) {
        if (std::string(c.column) != except) {
            EXPECT_EQ((row->*c.get)(), value) << c.column;
        }
    }
}

template <class Model, class Row, size_t N>
void expectAllTextsEmpty(const Row* row, const TextColumn<Model> (&columns)[N])
{
    for (const TextColumn<Model>& c : columns) {
        EXPECT_EQ((row->*c.get)(), "") << c.column;
    }
}

}  // namespace datadbtest
