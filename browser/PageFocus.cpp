/*
 * Walks from the browser's document to its active element, going down into frames, and decides
 * whether that element takes typed text. Each interface and string is held in a TComPtr or TBstr,
 * so all of them are released on every return path. Tag and type names are compared ordinally,
 * without regard to case.
 */
#include "PageFocus.h"

#include <mshtml.h>

#include "Bstr.h"
#include "ComPtr.h"

namespace {
// Frames inside frames: a page cannot keep the focus deeper than this.
constexpr int MaxFrameDepth = 8;

bool SameTextNoCase(const std::wstring& text, const wchar_t* other)
{
    return CompareStringOrdinal(text.c_str(), static_cast<int>(text.size()), other, -1, TRUE) == CSTR_EQUAL;
}

bool InputTakesText(IHTMLElement* element)
{
    const auto input = TComPtr<IHTMLInputElement>::QueryFrom(element);
    TBstr type;
    // An input whose type cannot be read counts as taking text, and so does any type not on this
    // list, such as text, password or a type the list does not know.
    if (!input || FAILED(input->get_type(type.Receive())))
        return true;
    for (const wchar_t* other : {L"button", L"checkbox", L"radio", L"submit", L"reset", L"image", L"file", L"hidden",
                                 L"color", L"range"})
        if (SameTextNoCase(type.Text(), other))
            return false;
    return true;
}

TComPtr<IHTMLDocument2> FrameDocument(IHTMLElement* frame)
{
    const auto base = TComPtr<IHTMLFrameBase2>::QueryFrom(frame);
    TComPtr<IHTMLWindow2> window;
    TComPtr<IHTMLDocument2> document;
    // Any failed step leaves the document holder empty, and the caller counts that as a field that
    // takes text.
    if (base && SUCCEEDED(base->get_contentWindow(window.Receive())) && window)
        window->get_document(document.Receive());
    return document;
}
} // namespace

bool PageFocusTakesText(IWebBrowser2* browser)
{
    TComPtr<IDispatch> dispatch;
    if (browser == nullptr || FAILED(browser->get_Document(dispatch.Receive())))
        return false;
    auto document = TComPtr<IHTMLDocument2>::QueryFrom(dispatch.Get());
    if (!document)
        return false;
    // Each pass goes down one frame level. After MaxFrameDepth nested frames the loop ends and
    // returns true, the same answer an unreadable frame gives.
    for (int depth = 0; depth < MaxFrameDepth; ++depth) {
        TComPtr<IHTMLElement> element;
        TBstr tag;
        // With no active element or no tag name there is nothing to type into, so the answer is
        // false.
        if (FAILED(document->get_activeElement(element.Receive())) || !element
            || FAILED(element->get_tagName(tag.Receive())))
            return false;
        const std::wstring name = tag.Text();
        if (SameTextNoCase(name, L"IFRAME") || SameTextNoCase(name, L"FRAME")) {
            document = FrameDocument(element.Get());
            if (!document)
                return true;
            continue;
        }
        if (SameTextNoCase(name, L"TEXTAREA"))
            return true;
        if (SameTextNoCase(name, L"INPUT"))
            return InputTakesText(element.Get());
        // Any other element takes text only when isContentEditable reports true; an element
        // without IHTMLElement3, or a failed read, counts as not.
        const auto editable = TComPtr<IHTMLElement3>::QueryFrom(element.Get());
        VARIANT_BOOL contentEditable = VARIANT_FALSE;
        return editable && SUCCEEDED(editable->get_isContentEditable(&contentEditable))
               && contentEditable != VARIANT_FALSE;
    }
    return true;
}
