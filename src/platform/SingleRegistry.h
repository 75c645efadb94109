#pragma once
// One registered object of an interface: the unit that implements the interface registers its object, the
// callers ask Get() and skip their step while none is registered. Tests register a stand-in.
//
//   using Diagnostics = SingleRegistry<DiagnosticsCapture>;
//   Diagnostics::Register(&capture); ... if (DiagnosticsCapture* c = Diagnostics::Get()) ...
//
// The interface's destructor calls Unregister(this), so a destroyed object is never handed out.

template <class Interface> class SingleRegistry {
public:
    // Registers the object; one registered earlier is replaced (null clears the registration).
    static void Register(Interface* object) { registered = object; }
    // Removes the object if it is the one registered.
    static void Unregister(Interface* object) {
        if (registered == object)
            registered = nullptr;
    }
    static Interface* Get() { return registered; }

private:
    static inline Interface* registered = nullptr;
};
