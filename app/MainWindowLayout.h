#pragma once
// The main window's arithmetic, free of platform calls: where the caption bar's parts sit at
// a given width, which sizes from the server are sane, where the window goes on its monitor,
// and which page opens first.

#include <string>

#include "SkinGeometry.h"

// The width the caption bar's positions are designed for.
constexpr int DesignClientWidth = 736;
constexpr int DefaultClientWidth = 400;
constexpr int DefaultClientHeight = 560;
constexpr int MinClientSize = 200;

// A control's left edge at clientWidth: it keeps its distance from the right edge.
int RightAnchoredLeft(int designLeft, int clientWidth);
// The caption strip's width at clientWidth: its right end keeps its distance from the option
// button; never negative.
int CaptionStripWidth(int designWidth, int clientWidth);

struct TClientSize {
    int Width = 0;
    int Height = 0;
};
// The size to use: each value below MinClientSize or larger than the work area reads as its
// default.
TClientSize SaneClientSize(int width, int height, const TEdgeRect& workArea);
// The window of that size centred in the work area, its top-left corner never outside it.
TEdgeRect CentredInWorkArea(int width, int height, const TEdgeRect& workArea);

// The page that opens first: a home page with the scheme "http" or "https", otherwise the site.
std::string HomePage(const std::string& homeUrl, const std::string& siteUrl);
// The forum's address with the query value's bytes written as "%XX".
std::string FeedbackAddress(const std::string& forumUrl, const std::string& keyword);
