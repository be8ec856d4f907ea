# The standard, the warnings (errors with QUELMAR_WERROR) and Qt's strictness
# defines for the project's own code, as the interface target quelmar_options;
# with QUELMAR_SANITIZE also AddressSanitizer and UndefinedBehaviorSanitizer.
# The program's build and the fuzz project both include this file.
add_library(quelmar_options INTERFACE)
target_compile_features(quelmar_options INTERFACE cxx_std_20)
target_compile_options(quelmar_options INTERFACE -Wall -Wextra -Wpedantic)
# Warnings fail the test command's build (and every sanitized one, unless
# told otherwise); a plain build, such as a packager's with a newer compiler
# that warns of more, only shows them.
option(QUELMAR_WERROR "Treat the compiler's warnings as errors" ${QUELMAR_SANITIZE})
if(QUELMAR_WERROR)
    target_compile_options(quelmar_options INTERFACE -Werror)
endif()
target_compile_definitions(quelmar_options INTERFACE
    QT_NO_CONTEXTLESS_CONNECT
    QT_NO_CAST_TO_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_FOREACH)
if(QUELMAR_SANITIZE)
    # float-cast-overflow is not part of "undefined"; the program must never rely on it.
    set(_san -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(quelmar_options INTERFACE ${_san})
    target_link_options(quelmar_options INTERFACE ${_san})
endif()
