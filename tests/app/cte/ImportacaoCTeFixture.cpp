/*
 * Gives the import tests a company folder with CT-e files and a window that lists them. GravarCTe
 * builds a document in emissor_, signs it and writes its XML to disk; a file written this way is
 * listed at the next MostrarAba. Rows that a test inserts by SQL likewise need Reler before the
 * window's datasets show them.
 */
#include "ImportacaoCTeFixture.h"

#include <filesystem>

#include "CTeFixture.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

// The component keeps its files apart from the workstation's folders.
ImportacaoCTeTeste::ImportacaoCTeTeste() : emissor_(cte::moCTe, estacao_.Base() + "/emissor") {
    std::filesystem::create_directories(PastaCTe());
    Itens().Open();
    MostrarAba();
}

std::string ImportacaoCTeTeste::PastaCTe() const { return estacao_.Instalacao() + "/EMPRESA/CTE/"; }

std::string ImportacaoCTeTeste::ChaveNFe12345() {
    // 43 digits, with 000012345 as the number; the computed check digit brings the key to 44.
    const std::string inicio = "3123031144477700016155001000012345100000009";
    int digito = 0;
    DigitoChaveAcesso(digito, inicio);
    return inicio + std::to_string(digito);
}

std::string ImportacaoCTeTeste::ProtocoloDe(int nCT) { return "13523" + PadLeft(std::to_string(nCT), 10); }

std::string ImportacaoCTeTeste::GravarCTe(const std::string& Nome, int nCT,
                                          const std::function<void(cte::TCTe&)>& Ajuste, bool Protocolo,
                                          std::string* Chave, const std::string& Pasta) {
    // Each call starts from an emptied list, so Ajuste must not keep its reference for later.
    emissor_.Componente.Conhecimentos().Clear();
    cte::Conhecimento& documento = emissor_.NovoDocumento(nCT);
    cte::TCTe& c = documento.CTe;
    c.rem.xNome = "Remetente Ação Ltda";
    c.rem.enderReme.CEP = 1310100;
    c.rem.enderReme.nro = "0012";
    c.rem.enderReme.xMun = "São Paulo";
    c.dest.IE = "ISENTO";
    c.dest.enderDest.CEP = 4538132;
    cte::TInfQCollectionItem& volumes = c.infCTeNorm.infCarga.infQ.New();
    volumes.cUnid = uUNIDADE;
    volumes.tpMed = "VOLUMES";
    volumes.qCarga = 12;
    c.infCTeNorm.infDoc.infNFe.Items(0).chave = ChaveNFe12345();
    // Ajuste runs after the defaults, to override them, and before Assinar, so that the signature
    // covers its changes.
    if (Ajuste) Ajuste(c);
    documento.Assinar();
    if (Protocolo) {
        cte::TProcCTe& proc = c.procCTe;
        proc.tpAmb = c.ide.tpAmb;
        proc.verAplic = "SP-CTe-2023";
        proc.chCTe = documento.NumID();
        proc.dhRecbto = EncodeDateTime(2023, 3, 9, 10, 20, 30);
        proc.nProt = ProtocoloDe(nCT);
        // The digest comes from the signature, hence the protocol is filled in after Assinar.
        proc.digVal = c.signature.DigestValue;
        proc.cStat = 100;
        proc.xMotivo = "Autorizado o uso do CT-e";
        // Generated again so that the XML written below includes the protocol.
        documento.GerarXML();
    }
    if (Chave) *Chave = documento.NumID();
    // Pasta needs its trailing slash, since Nome is appended directly.
    const std::string caminho = (Pasta.empty() ? PastaCTe() : Pasta) + Nome;
    GravarArquivoAtomico(caminho, documento.XMLOriginal());
    return caminho;
}

void ImportacaoCTeTeste::LimparPastaCTe() {
    std::filesystem::remove_all(PastaCTe());
    std::filesystem::create_directories(PastaCTe());
    MostrarAba();
}

void ImportacaoCTeTeste::MostrarAba() { J().TabSheet12Show(); }

int ImportacaoCTeTeste::Contar(const std::string& Tabela) {
    return Consultar("SELECT COUNT(*) FROM " + Identificador(Tabela)).at(0).at(0).toInt();
}

void ImportacaoCTeTeste::Reler() {
    Nota().Refresh();
    Itens().Refresh();
}
