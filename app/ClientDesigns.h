#pragma once
// Makes the classes the client's window designs name known to the design loader.
void RegisterClientDesignClasses();
