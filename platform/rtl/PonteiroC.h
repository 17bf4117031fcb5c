#pragma once

#include <memory>

// A C library handle owned by unique_ptr from the moment the library hands it out, freed by the library's own
// function for its type: `using X509Ptr = TPonteiroC<X509, X509_free>;`. Each library's floor keeps the
// aliases of its handle types in one header, so that every handle type has exactly one deleter.
template <auto Liberar>
struct TLiberarC {
    template <class T>
    void operator()(T* Handle) const {
        Liberar(Handle);
    }
};

template <class T, auto Liberar>
using TPonteiroC = std::unique_ptr<T, TLiberarC<Liberar>>;
