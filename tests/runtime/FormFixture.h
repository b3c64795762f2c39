#pragma once
// A test with an application and a 400 x 300 form whose window exists, and controls placed on
// the form or on its containers.

#include "Control.h"
#include "Form.h"
#include "UiTestSupport.h"

class FormFixture : public ApplicationTest {
protected:
    explicit FormFixture(const char* title) : ApplicationTest(title) {}
    void SetUp() override
    {
        ApplicationTest::SetUp();
        Form = new TForm(Application);
        Form->SetClientSize(400, 300);
        Form->CreateHandle();
    }

    template <class T>
    T* Add(TWinParent* parent, int left, int top, int width, int height)
    {
        auto* control = new T(Form);
        control->SetParent(parent);
        control->SetBounds(left, top, width, height);
        return control;
    }

    TForm* Form = nullptr;
};
