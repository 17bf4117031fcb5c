/*
 * Turns a manifest XML file picked by the user into a loaded manifest, and takes from it the
 * access key and the document number. Loading goes through the component's own list, so the
 * manifest it gives out lives there, while the two key functions work on text alone. A file or key
 * that does not fit ends in an exception.
 */
#include "app/mdfe/ArquivosMdfe.h"

#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

mdfe::Manifesto& CarregarArquivoMdfe(mdfe::TROZuMDFe& Componente, const std::string& Arquivo) {
    // Comes before Clear, so a text refused here by an exception leaves the component's list as it
    // was.
    VerificarXMLExterno(LerArquivoXMLExterno(Arquivo), Arquivo);
    mdfe::TManifestos& lista = Componente.Manifestos();
    lista.Clear();
    lista.LoadFromFile(Arquivo, false);
    if (lista.Count() == 0) throw EROZuException("O arquivo " + Arquivo + " não contém um MDF-e.");
    ConferirAssinaturasCarregadas(lista);
    return lista.Items(0);
}

std::string ChaveDoManifesto(const mdfe::Manifesto& Documento) {
    const std::string& id = Documento.MDFe.infMDFe.Id;
    // Skips the four characters before the key: an Id of 48 characters gives positions 4 to 47. An
    // Id of four or fewer gives an empty key, refused below.
    const std::string chave = id.size() > 4 ? id.substr(4, 44) : "";
    if (chave.size() != 44 || SomenteDigitos(chave) != chave)
        throw EROZuException("O MDF-e escolhido não traz uma chave de acesso válida (Id \"" + id +
                             "\"). Nada foi feito.");
    return chave;
}

// The size test keeps substr from throwing out_of_range on a text too short to reach position 25.
std::string NumeroDaChave(const std::string& Chave) { return Chave.size() > 25 ? Chave.substr(25, 9) : ""; }
