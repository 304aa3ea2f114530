// Measures the rich edit control's RTF loading on a document of about 5 MB in
// LibreOffice's layout (the bodies of the committed LibreOffice fixtures repeated under
// one of their headers): the library's rewrite (reader and writer) against the system
// control's own load of the rewritten text, and the whole LoadFile. The original bytes
// are never given to the control itself: its reader breaks on LibreOffice's nested
// tables. Also the reload over that document against the load into an empty control, and
// five camera-sized photos shown three inches wide against decoding them alone.
// Not a test: `make bench` runs it.
#include <richedit.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

#include "../controls/RtfTestSupport.h"
#include "BenchSupport.h"
#include "SFileMem.h"
#include "SImage.h"
#include "SLibrary.h"
#include "SRichEditCtrl.h"
#include "SRtfWriter.h"
#include "SWnd.h"

namespace
{

// The rewrite may add at most this share of the control's own load.
const double kRewriteShare = 0.2;

std::string ReadFixture(const char* name)
{
    return BenchReadFile(std::string(RTF_FIXTURE_DIR) + "/" + name);
}

// Where the body starts: the first \pard outside every header group.
size_t BodyStart(const std::string& rtf)
{
    int depth = 0;
    for (size_t i = 0; i < rtf.size(); i++)
    {
        char c = rtf[i];
        if (c == '\\' && i + 1 < rtf.size() && (rtf[i + 1] == '{' || rtf[i + 1] == '}' || rtf[i + 1] == '\\'))
            i++;
        else if (c == '{')
            depth++;
        else if (c == '}')
            depth--;
        else if (depth == 1 && rtf.compare(i, 5, "\\pard") == 0)
            return i;
    }
    return std::string::npos;
}

// The header of the first fixture, then the bodies of all in turn until the target size.
std::string MakeDocument(size_t targetBytes)
{
    const char* names[] = {"libreoffice-text.rtf", "libreoffice-tables.rtf", "libreoffice-pictures.rtf"};
    std::string header;
    std::vector<std::string> bodies;
    for (const char* name : names)
    {
        std::string rtf = ReadFixture(name);
        size_t start = BodyStart(rtf);
        size_t end = rtf.rfind('}');
        if (start == std::string::npos || end == std::string::npos || end <= start)
            return std::string();
        if (header.empty())
            header = rtf.substr(0, start);
        // Each body ends with a paragraph of its own, so the next starts cleanly.
        bodies.push_back(rtf.substr(start, end - start) + "\\par\r\n");
    }
    std::string document = header;
    for (size_t i = 0; document.size() < targetBytes; i++)
        document += bodies[i % bodies.size()];
    return document + "}";
}

struct Source
{
    const std::string* text;
    size_t offset;
};

DWORD CALLBACK ReadSource(DWORD_PTR cookie, LPBYTE buffer, LONG bytes, LONG* read)
{
    Source* source = (Source*)cookie;
    size_t left = source->text->size() - source->offset;
    size_t count = (size_t)bytes < left ? (size_t)bytes : left;
    memcpy(buffer, source->text->data() + source->offset, count);
    source->offset += count;
    *read = (LONG)count;
    return 0;
}

// The system control's own load of RTF text, without the library in between, into an
// empty control (Wine's control takes minutes to empty itself of a big document).
void StreamIn(SRichEditCtrl* edit, const std::string& rtf)
{
    Source source = {&rtf, 0};
    EDITSTREAM stream;
    memset(&stream, 0, sizeof(stream));
    stream.dwCookie = (DWORD_PTR)&source;
    stream.pfnCallback = ReadSource;
    edit->SendMessage(EM_STREAMIN, SF_RTF, (LPARAM)&stream);
}

LRESULT TextLength(SRichEditCtrl* edit)
{
    GETTEXTLENGTHEX length = {GTL_DEFAULT | GTL_NUMCHARS, 1200};
    return edit->SendMessage(EM_GETTEXTLENGTHEX, (WPARAM)&length, 0);
}

// LoadFile into a control that already holds the document, against LoadFile into an empty
// control: the control must first be emptied of the old document. One round, the slow one.
void ReloadFigures(SWnd* parent, const RECT& rect, const std::string& document, double emptyLoad)
{
    SRichEditCtrl control;
    if (!control.Create("", WS_VISIBLE | WS_VSCROLL, 0, &rect, parent->GetHandle()))
        return;
    control.SendMessage(EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
    auto load = [&] {
        SFileMem file;
        file.Write(document.data(), (int)document.size());
        file.Seek(0);
        control.LoadFile(&file, true);
    };
    load();
    const LRESULT loaded = TextLength(&control);
    double reload = BenchBest(load, 1);
    printf("%ld characters shown after the reload, %ld before\n", (long)TextLength(&control), (long)loaded);
    BenchReport("reload over the document (LoadFile)", reload, "LoadFile into an empty control", emptyLoad);
    BenchReportLimit("reload at most 2 times the load into an empty", reload, 2.0 * emptyLoad);
    control.Destroy();
}

// Five 4000 x 3000 photos shown three inches wide: the rewrite hands the control bitmaps of
// the size shown, so it costs about what decoding the photos alone costs, and its size is
// what the screen shows rather than the photos' own pixels in hex.
void PictureFigures()
{
    const int width = 4000, height = 3000, count = 5;
    const std::vector<uint32_t> pixels = rtftest::PhotoPixels(width, height);
    SImage photo;
    SFileMem jpeg;
    if (!photo.CreateFromPixels(pixels.data(), width, height) || !jpeg.Allocate(0) || !photo.Save(&jpeg, IMAGE_FORMAT_JPEG))
    {
        printf("cannot make the photos\n");
        return;
    }
    photo.Dispose();
    std::string pict = "photo {\\pict\\jpegblip\\picwgoal4320\\pichgoal3240 ";
    static const char digits[] = "0123456789abcdef";
    for (int i = 0; i < jpeg.GetSize(); i++)
    {
        pict += digits[jpeg.GetBuffer()[i] >> 4];
        pict += digits[jpeg.GetBuffer()[i] & 15];
    }
    pict += "}\\par\r\n";
    std::string document = "{\\rtf1\\ansi ";
    for (int i = 0; i < count; i++)
        document += pict;
    document += "}";
    std::string rewritten;
    double rewrite = BenchBest([&] { SRtfWriter::Rewrite((const uint8_t*)document.data(), document.size(), &rewritten); }, 2);
    double decode = BenchBest([&] {
        for (int i = 0; i < count; i++)
        {
            SImage decoded;
            jpeg.Seek(0);
            decoded.Load(&jpeg, -1);
        }
    }, 2);
    printf("%d photos of %d x %d: %.1f MB of RTF rewritten to %.1f MB (%.0f MB at their own size)\n", count, width,
           height, document.size() / 1048576.0, rewritten.size() / 1048576.0, count * 2.0 * 3 * width * height / 1048576.0);
    BenchReport("rewrite of the photos shown 3 inches wide", rewrite, "decoding the photos alone", decode);
}
}

int main(int argc, char** argv)
{
    // An argument sets the document's size in KB (default 5 MB).
    size_t targetBytes = (size_t)(argc > 1 && atoi(argv[1]) > 0 ? atoi(argv[1]) : 5 * 1024) * 1024;
    InitLibrary(GetModuleHandleA(nullptr), SW_SHOWNORMAL, false, false, false);
    int result = 0;
    {
        std::string document = MakeDocument(targetBytes);
        SWnd parent;
        RECT rect = {0, 0, 640, 480};
        SRichEditCtrl edit;
        if (document.empty() || !parent.Create("rtf bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, &rect, nullptr) ||
            !edit.Create("", WS_VISIBLE | WS_VSCROLL, 0, &rect, parent.GetHandle()))
        {
            printf("cannot read the fixtures under %s or make the control\n", RTF_FIXTURE_DIR);
            result = 1;
        }
        else
        {
            // Rich edit's default limit of 64K characters would cut the document short.
            edit.SendMessage(EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
            printf("LibreOffice layout: %.1f MB of RTF\n", document.size() / (1024.0 * 1024.0));
            fflush(stdout);
            std::string rewritten;
            double rewrite = BenchBest([&] { SRtfWriter::Rewrite((const uint8_t*)document.data(), document.size(), &rewritten); });
            printf("rewritten: %.1f MB of RTF in %.2f ms\n", rewritten.size() / (1024.0 * 1024.0), rewrite * 1000.0);
            fflush(stdout);
            // Each round loads into an empty control of its own, made and destroyed outside
            // the timing: Wine's control takes far longer to empty itself of a big document
            // than to load one, for the library's load and the control's own alike.
            auto inEmptyControls = [&](auto load) {
                SRichEditCtrl controls[3];
                for (SRichEditCtrl& control : controls)
                {
                    control.Create("", WS_VISIBLE | WS_VSCROLL, 0, &rect, parent.GetHandle());
                    control.SendMessage(EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
                }
                int round = 0;
                double best = BenchBest([&] { load(&controls[round++ % 3]); }, 3);
                for (SRichEditCtrl& control : controls)
                    control.Destroy();
                return best;
            };
            double load = inEmptyControls([&](SRichEditCtrl* control) { StreamIn(control, rewritten); });
            StreamIn(&edit, rewritten);
            printf("%ld characters shown\n", (long)TextLength(&edit));
            BenchReport("rewrite (read, pictures, write)", rewrite, "control's load of the rewrite", load);
            double whole = inEmptyControls([&](SRichEditCtrl* control) {
                SFileMem file;
                file.Write(document.data(), (int)document.size());
                file.Seek(0);
                control->LoadFile(&file, true);
            });
            BenchReport("LoadFile (rewrite + control's load)", whole, "control's load of the rewrite", load);
            BenchReportLimit("LoadFile at most 20% over the control's load", whole, (1.0 + kRewriteShare) * load);
            BenchReportLimit("rewrite at most 20% of the control's load", rewrite, kRewriteShare * load);
            ReloadFigures(&parent, rect, document, whole);
        }
    }
    if (result == 0)
        PictureFigures();
    ExitLibrary();
    return result;
}
