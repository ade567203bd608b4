#pragma once

#include <QObject>

// Qt Test classes of one folder run in one executable: each test file registers its
// class with TELLABY_REGISTER_TEST and QtTestMain.cpp runs them all in turn.
namespace tellaby::test {

using TestFactory = QObject* (*)();
bool registerTest(const char* name, TestFactory factory);

} // namespace tellaby::test

#define TELLABY_REGISTER_TEST(Class)                                                               \
    [[maybe_unused]] static const bool Class##Registered =                                         \
        ::tellaby::test::registerTest(#Class, []() -> QObject* { return new Class; })
