#pragma once
// The main window's design and windows, made in-process without the start-up that talks to the
// service: its create, destroy and resize handlers do nothing.

#include "LirraClient.h"

class TDesignedMainWindow : public TfmLirraClient {
public:
    explicit TDesignedMainWindow(TComponent* owner) : TfmLirraClient(owner)
    {
        BindEvent("FormCreate", &TDesignedMainWindow::Ignore);
        BindEvent("FormDestroy", &TDesignedMainWindow::Ignore);
        BindEvent("FormResize", &TDesignedMainWindow::Ignore);
    }
    void Ignore(TComponent*) {}
};
