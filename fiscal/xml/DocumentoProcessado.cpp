/*
 * Joins a signed document with its authorization protocol into one processed file. On the file
 * path, CarregarProcessado reads the document, takes the key from its Id and gets the protocol
 * from one saved reply or from the caller's fields. DocumentoComProtocolo starts from document
 * text instead and gives the document back only when the protocol carries its key. ComporProtocolo
 * builds protocol markup, and EscreverProcessado writes both parts under one root. Missing files
 * and values become alerts in the TGerador passed along, and an empty string tells the caller that
 * a part was not obtained.
 */
#include "fiscal/xml/DocumentoProcessado.h"

#include "fiscal/xml/GeradorLayout.h"
#include "fiscal/xml/XmlComentarios.h"
#include "fiscal/xml/XmlElementos.h"
#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Walks the reply's protocol groups by index until rExtrai gives an empty one. With three groups
// of which only the second matches, group 1 leaves an XR01 alert, group 2 empties the list and is
// returned, and group 3 is not read.
std::string ProtocoloDoRecibo(TGerador& Gerador, const TNomesProcessado& Nomes, const std::string& Caminho,
                              const std::string& Chave, std::string& nProt) {
    if (!ArquivoExiste(Caminho)) {
        Gerador.wAlerta("XR06", "PROTOCOLO", "PROTOCOLO", "Arquivo não encontrado");
        return "";
    }
    TLeitor Leitor;
    Leitor.CarregarArquivo(Caminho);
    nProt.clear();  // a group of another document is never taken, whatever the number held before
    for (int i = 1;; ++i) {
        const std::string Protocolo = Leitor.rExtrai(1, Nomes.GrupoProtocolo, "", i);
        if (Protocolo.empty()) return "";
        if (Leitor.rCampo(tcStr, Nomes.TagChave).ToString() == Chave) nProt = Leitor.rCampo(tcStr, "nProt").ToString();
        if (Preenchido(nProt)) {
            // This empties the whole list: alerts raised earlier on the same writer go too, not
            // just those of the groups passed over.
            Gerador.ListaDeAlertas.Clear();
            return Protocolo;
        }
        Gerador.wAlerta("XR01", Nomes.AlertaProtocolo, "Numero do protocolo", "Nenhum valor informado");
    }
}

std::string ProtocoloDaSituacao(TGerador& Gerador, const std::string& Caminho, const TFontesProtocolo& Fontes) {
    if (!ArquivoExiste(Caminho)) {
        Gerador.wAlerta("XR06", "SITUAÇÃO", "SITUAÇÃO", "Arquivo não encontrado");
        return "";
    }
    // Comments are removed first so that markup inside one is not taken for part of the reply.
    return Fontes.DaSituacao(RetirarComentariosXML(TextoDoArquivoXml(Caminho)));
}

}  // namespace

// An Id of "CTe3519" with the prefix "CTe" gives "3519".
std::string ChaveDoId(const std::string& Documento, const char* PrefixoId) {
    const std::string Id = AtributoDoElemento(SoMarcacaoXML(Documento), "Id", "").value_or("");
    return StartsStr(PrefixoId, Id) ? Id.substr(std::char_traits<char>::length(PrefixoId)) : "";
}

std::string TextoDoArquivoXml(const std::string& Caminho) {
    TLeitor Leitor;
    Leitor.CarregarArquivo(Caminho);
    return Leitor.Arquivo;
}

std::string ElementoXml(const std::string& Tag, const std::string& Conteudo) {
    return "<" + Tag + ">" + Conteudo + "</" + Tag + ">";
}

// The opening mark is the bare tag, so an element written with attributes does not match it.
std::string ConteudoDaTag(const std::string& Tag, const std::string& Fragmento) {
    return TextoEntreMarcas(Fragmento, "<" + Tag + ">", "</" + Tag + ">");
}

std::pair<std::string, std::string> CarregarProcessado(TGerador& Gerador, const TNomesProcessado& Nomes,
                                                       const TCaminhosProcessado& Caminhos, std::string& Chave,
                                                       std::string& nProt, const TFontesProtocolo& Fontes) {
    std::string Documento;
    if (ArquivoExiste(Caminhos.Documento))
        Documento = TextoDoArquivoXml(Caminhos.Documento);
    else
        Gerador.wAlerta("XR04", Nomes.AlertaDocumento, Nomes.AlertaDocumento, "Arquivo não encontrado");

    // Must come before the protocol search, which compares receipt groups with this key. The
    // caller's value is overwritten even when no document was loaded, so a missing file gives two
    // alerts, XR04 and then XR01.
    Chave = ChaveDoId(Documento, Nomes.PrefixoId);
    if (!Preenchido(Chave)) Gerador.wAlerta("XR01", Nomes.AlertaChave, Nomes.DescricaoChave, "Nenhum valor informado");

    const bool TemRecibo = !Caminhos.Recibo.empty();
    const bool TemSituacao = !Caminhos.Situacao.empty();
    std::string Protocolo;
    if (TemRecibo && !TemSituacao) Protocolo = ProtocoloDoRecibo(Gerador, Nomes, Caminhos.Recibo, Chave, nProt);
    if (TemSituacao && !TemRecibo) Protocolo = ProtocoloDaSituacao(Gerador, Caminhos.Situacao, Fontes);
    // With both replies named, none of the three branches runs and the protocol stays empty
    // without an alert of its own.
    if (!TemRecibo && !TemSituacao) {
        if (!Chave.empty() || !nProt.empty())
            Protocolo = Fontes.DosCampos();
        else
            Gerador.wAlerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", "Arquivo não encontrado");
    }
    return {Documento, Protocolo};
}

std::string ComporProtocolo(const std::string& Grupo, const std::string& Versao, const std::string& Id,
                            std::span<const std::pair<std::string, std::string>> Campos, const std::string& InfFisco) {
    std::string P = "<" + Grupo + " versao=\"" + Versao + "\">";
    P += Id.empty() ? "<infProt>" : "<infProt Id=\"" + Id + "\">";
    for (const auto& [Tag, Conteudo] : Campos) P += ElementoXml(Tag, Conteudo);
    P += "</infProt>";
    if (!InfFisco.empty()) P += ElementoXml("infFisco", InfFisco);
    return P + "</" + Grupo + ">";
}

std::string DocumentoComProtocolo(TGerador& Gerador, const std::string& Xml, const std::string& Nome,
                                  std::span<const char* const> Documentos, const char* AlertaDocumento,
                                  const std::string& Protocolo, const TIdDocumento& Id) {
    std::string Erro;
    const std::string Documento = DocumentoAssinado(Xml, Nome, Documentos, Erro);
    // Both checks alert before the return, so one run reports a missing document and a missing
    // protocol together.
    if (Documento.empty())
        Gerador.wAlerta("XR01", AlertaDocumento, AlertaDocumento, Erro.empty() ? "Nenhum valor informado" : Erro);
    if (Protocolo.empty()) Gerador.wAlerta("XR01", "PROTOCOLO", "PROTOCOLO", "Nenhum valor informado");
    if (Documento.empty() || Protocolo.empty()) return "";
    const std::string IdLido = AtributoDoElemento(Documento, "Id", Id.Grupo.TAG).value_or("");
    const std::string Chave = Trim(ConteudoDaTag(Id.TagChave, RetirarComentariosXML(Protocolo)));
    return ConferirChaveDoProtocolo(Gerador, Id, IdLido, Chave) ? Documento : "";
}

void EscreverProcessado(TGerador& Gerador, const std::string& Raiz, const std::string& Versao, const char* Namespace,
                        const std::string& Documento, const std::string& Protocolo) {
    const std::string TagNivel = Gerador.TagNivel;  // the declaration is a group nobody closes
    // Documento and Protocolo are references, so neither may be this same string: it would be
    // emptied before being written.
    Gerador.ArquivoFormatoXML.clear();
    Gerador.wGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
    // Only the version is escaped here; the namespace goes into its attribute as given.
    Gerador.wGrupo(Raiz + " versao=\"" + EscaparXML(Versao) + "\" xmlns=\"" + Namespace + "\"");
    Gerador.wTexto(Documento);
    Gerador.wTexto(Protocolo);
    Gerador.wGrupo("/" + Raiz);
    Gerador.TagNivel = TagNivel;
}
