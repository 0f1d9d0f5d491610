/* Stands in for the product's installer in the updater's GUI test: the web
 * stand-in serves this program at its download path, the client downloads
 * and starts it. It writes its own path to the file named by
 * OSTRANE_INSTALLER_MARKER (default "installer-ran.txt" in its working
 * folder) and ends. */
#include <windows.h>

#include <stdio.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show)
{
    (void)instance;
    (void)previous;
    (void)commandLine;
    (void)show;
    wchar_t marker[MAX_PATH] = L"installer-ran.txt";
    GetEnvironmentVariableW(L"OSTRANE_INSTALLER_MARKER", marker, MAX_PATH);
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(NULL, self, MAX_PATH);
    FILE* file = _wfopen(marker, L"wb");
    if (file == NULL) {
        return 1;
    }
    char line[MAX_PATH * 4];
    const int length = WideCharToMultiByte(CP_UTF8, 0, self, -1, line, sizeof line, NULL, NULL);
    if (length > 0) {
        fputs(line, file);
    }
    fclose(file);
    return 0;
}
