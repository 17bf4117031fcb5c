/*
 * Loads a kept CT-e only if its key matches, and finds the environment a key was sent to from that
 * document first, then from the kept authorizations.
 */
#include "app/cte/registro/DocumentoGuardadoCTe.h"

#include <exception>

#include "app/base/AutorizacaoGuardadaCTe.h"
#include "fiscal/cte/ROZuCTe.h"

bool CarregarCTeGuardado(cte::TConhecimentos& Lista, const std::string& Arquivo, const std::string& Chave) {
    const int antes = Lista.Count();
    bool carregado = false;
    try {
        // With antes = 2, success needs Count() 3 and the key in Items(2); the loop below then
        // deletes from the front until only that one is left, or on failure from the end back to
        // 2.
        carregado =
            Lista.LoadFromFile(Arquivo, false, 1) && Lista.Count() == antes + 1 && Lista.Items(antes).NumID() == Chave;
    } catch (const std::exception&) {
    }
    while (Lista.Count() > (carregado ? 1 : antes)) Lista.Delete(carregado ? 0 : Lista.Count() - 1);
    return carregado;
}

std::optional<TpcnTipoAmbiente> AmbienteDoDocumentoGuardado(cte::TROZuCTe& CTe, const std::string& PastaCTe,
                                                            const std::string& Arquivo, const std::string& Chave) {
    cte::TConhecimentos& lista = CTe.Conhecimentos();
    lista.Clear();
    std::optional<TpcnTipoAmbiente> ambiente;
    if (CarregarCTeGuardado(lista, Arquivo, Chave)) ambiente = lista.Items(0).CTe.ide.tpAmb;
    lista.Clear();
    // Production wins when both environments have an authorization kept.
    for (const TpcnTipoAmbiente a : {taProducao, taHomologacao})
        if (!ambiente && !ArquivoCTeAutorizado(PastaCTe, Chave, a).empty()) ambiente = a;
    return ambiente;
}
