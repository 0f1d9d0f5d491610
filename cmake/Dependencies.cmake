# The four third-party libraries as imported targets:
#   Ostrane::curl, Ostrane::jsoncpp, Ostrane::crypto, Ostrane::jpeg
# Windows: the static libraries that tools/setup cross-built into OSTRANE_DEPS.
# Host: Debian's own development packages (only what host code uses).

if(OSTRANE_WINDOWS)
    if(NOT OSTRANE_DEPS OR NOT EXISTS "${OSTRANE_DEPS}/lib")
        message(FATAL_ERROR "OSTRANE_DEPS (${OSTRANE_DEPS}) holds no cross-built libraries: run tools/setup")
    endif()

    function(ostrane_import name lib)
        add_library(Ostrane::${name} STATIC IMPORTED GLOBAL)
        set_target_properties(Ostrane::${name} PROPERTIES
            IMPORTED_LOCATION "${OSTRANE_DEPS}/lib/${lib}"
            INTERFACE_INCLUDE_DIRECTORIES "${OSTRANE_DEPS}/include")
    endfunction()

    ostrane_import(crypto libcrypto.a)
    set_property(TARGET Ostrane::crypto PROPERTY INTERFACE_LINK_LIBRARIES ws2_32 crypt32 advapi32 user32 bcrypt)

    file(GLOB _curl_lib "${OSTRANE_DEPS}/lib/libcurl*.a")
    list(GET _curl_lib 0 _curl_lib)
    get_filename_component(_curl_lib "${_curl_lib}" NAME)
    ostrane_import(curl ${_curl_lib})
    set_property(TARGET Ostrane::curl PROPERTY INTERFACE_COMPILE_DEFINITIONS CURL_STATICLIB)
    set_property(TARGET Ostrane::curl PROPERTY INTERFACE_LINK_LIBRARIES ws2_32 crypt32 bcrypt wldap32 advapi32 iphlpapi secur32)

    ostrane_import(jsoncpp libjsoncpp.a)
    ostrane_import(jpeg libjpeg.a)
else()
    find_package(PkgConfig QUIET)
    if(PkgConfig_FOUND)
        pkg_check_modules(JSONCPP QUIET IMPORTED_TARGET jsoncpp)
        if(JSONCPP_FOUND)
            add_library(Ostrane::jsoncpp ALIAS PkgConfig::JSONCPP)
        endif()
        pkg_check_modules(LIBCRYPTO QUIET IMPORTED_TARGET libcrypto)
        if(LIBCRYPTO_FOUND)
            add_library(Ostrane::crypto ALIAS PkgConfig::LIBCRYPTO)
        endif()
        pkg_check_modules(LIBJPEG QUIET IMPORTED_TARGET libjpeg)
        if(LIBJPEG_FOUND)
            add_library(Ostrane::jpeg ALIAS PkgConfig::LIBJPEG)
        endif()
    endif()
endif()
