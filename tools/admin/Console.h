#pragma once

#include <QStringList>

// What the tool's console is on each system: its arguments as typed and an output that shows
// German as written. The tool's text streams write UTF-8; a Linux terminal shows that as it
// is, a Windows console only in its UTF-8 code page.
namespace Console {

// The arguments after the program's name. Windows hands a program its command line in
// UTF-16 and argv in the 8-bit code page, which has no room for every name; there they are
// taken from the former.
QStringList arguments(int argc, char *argv[]);

// While it lives, a Windows console that the output goes to shows UTF-8; its code page is
// put back afterwards, for the shell that started the tool. Elsewhere it does nothing.
class Utf8Output
{
public:
    Utf8Output();
    ~Utf8Output();

    Utf8Output(const Utf8Output &) = delete;
    Utf8Output &operator=(const Utf8Output &) = delete;

private:
    unsigned m_previousCodePage = 0;
};

} // namespace Console
