// A PKCS#11 module for the tests: it hands out the function list of the module named by TALVI_PKCS11_REAL (the
// test token's), with C_Login wrapped so that every login attempt adds a line to the file named by
// TALVI_PKCS11_LOGINS. The tests count how often the program offered a PIN to the card.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include <p11-kit/pkcs11.h>

namespace {

CK_FUNCTION_LIST lista;
CK_C_Login loginReal = nullptr;

CK_RV ContarLogin(CK_SESSION_HANDLE Sessao, CK_USER_TYPE Usuario, CK_UTF8CHAR_PTR PIN, CK_ULONG Tamanho) {
    if (const char* arquivo = std::getenv("TALVI_PKCS11_LOGINS")) {
        if (std::FILE* f = std::fopen(arquivo, "a")) {
            std::fputs("C_Login\n", f);
            std::fclose(f);
        }
    }
    return loginReal(Sessao, Usuario, PIN, Tamanho);
}

}  // namespace

extern "C" CK_RV C_GetFunctionList(CK_FUNCTION_LIST_PTR_PTR Saida) {
    if (!loginReal) {
        const char* caminho = std::getenv("TALVI_PKCS11_REAL");
        void* real = caminho ? dlopen(caminho, RTLD_NOW | RTLD_LOCAL) : nullptr;
        auto obter = real ? reinterpret_cast<CK_C_GetFunctionList>(dlsym(real, "C_GetFunctionList")) : nullptr;
        CK_FUNCTION_LIST_PTR original = nullptr;
        if (!obter || obter(&original) != CKR_OK || !original) return CKR_GENERAL_ERROR;
        lista = *original;
        loginReal = original->C_Login;
        lista.C_Login = ContarLogin;
    }
    *Saida = &lista;
    return CKR_OK;
}
