/* Stands in for the browser and Internet Explorer in the test Wine prefix
 * (tools/gui-setup registers it): instead of opening an address it appends
 * its command line to the file named by OSTRANE_URL_LOG (default
 * C:\ostrane-test\urls.log), one line per call. */
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show)
{
    (void)instance;
    (void)previous;
    (void)show;
    wchar_t path[MAX_PATH] = L"C:\\ostrane-test\\urls.log";
    GetEnvironmentVariableW(L"OSTRANE_URL_LOG", path, MAX_PATH);
    FILE* log = _wfopen(path, L"ab");
    if (log == NULL) {
        return 1;
    }
    char line[4096];
    int length = WideCharToMultiByte(CP_UTF8, 0, commandLine, -1, line, sizeof line - 2, NULL, NULL);
    if (length > 0) {
        fputs(line, log);
        fputs("\n", log);
    }
    fclose(log);
    return 0;
}
