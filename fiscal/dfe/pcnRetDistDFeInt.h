#pragma once

#include <cstddef>
#include <string>

#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/rtl/Compactacao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

// The reply of the national distribution service (retDistDFeInt) and the documents it carries: each docZip is
// a gzip-compressed XML in Base64, unpacked and recognised as a document summary (resNFe ...), an event
// summary (resEvento), a processed document (cteProc, cteOSProc, GTVeProc, nfeProc, mdfeProc) or a processed
// event (procEventoCTe ...). Event codes are decoded by the decoder registered for the document kind.

// Summary of a document, or the same data taken from a processed document.
struct TresDFe {
    std::string chDFe;
    std::string CNPJCPF;
    std::string xNome;
    std::string IE;
    TDateTime dhEmi = 0;
    TpcnTipoNFe tpNF = tnEntrada;
    double vNF = 0;
    std::string digVal;
    std::string nProt;
    TDateTime dhRecbto = 0;
    TSituacaoDFe cSitDFe = snAutorizado;
};

struct TresEvento {
    int cOrgao = 0;
    std::string CNPJCPF;
    std::string chDFe;
    TDateTime dhEvento = 0;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    std::string xEvento;
    TDateTime dhRecbto = 0;
    std::string nProt;
};

struct TDetEventoCTe {
    std::string chCTe;
    TpcteModal modal = mdRodoviario;
    TDateTime dhEmi = 0;
    std::string nProt;
    TDateTime dhRecbto = 0;
};

struct TDetEventoEmit {
    std::string CNPJ;
    std::string IE;
    std::string xNome;
};

// One item of an export endorsement.
struct TitensAverbadosCollectionItem {
    TDateTime dhEmbarque = 0;
    TDateTime dhAverbacao = 0;
    std::string nDue;
    int nItem = 0;
    int nItemDue = 0;
    double qItem = 0;  // a quantity with up to four decimals
    int motAlteracao = 0;
};

class TitensAverbadosCollection : public VERIdOrovizIdoz<TitensAverbadosCollectionItem> {
public:
    TitensAverbadosCollectionItem& Items(int Index) { return GetItem(Index); }
    const TitensAverbadosCollectionItem& Items(int Index) const { return GetItem(Index); }
};

struct TprocEvento_DetEvento {
    std::string versao;
    std::string descEvento;
    std::string nProt;
    std::string xJust;
    std::string xCorrecao;
    int tpAutor = 0;
    std::string verAplic;
    TDetEventoCTe CTe;
    TDetEventoEmit emit;
    TitensAverbadosCollection itensAverbados;
};

struct TprocEvento_RetInfEvento {
    std::string Id;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cOrgao = 0;
    int cStat = 0;
    std::string xMotivo;
    std::string chDFe;
    TpcnTpEvento tpEvento = teNaoMapeado;
    std::string xEvento;
    int nSeqEvento = 0;
    std::string CNPJDest;
    std::string emailDest;    // not carried by the reply
    std::string cOrgaoAutor;  // not carried by the reply
    TDateTime dhRegEvento = 0;
    std::string nProt;
};

struct TprocEvento {
    std::string Id;
    int cOrgao = 0;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string CNPJ;
    std::string chDFe;
    TDateTime dhEvento = 0;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int nSeqEvento = 0;
    std::string verEvento;
    TprocEvento_DetEvento detEvento;
    TprocEvento_RetInfEvento RetinfEvento;
};

// One delivered document. The three parts are always present; only the one that matches the document is filled.
struct TdocZipCollectionItem {
    std::string NSU;
    TSchemaDFe schema = schresNFe;
    std::string InfZip;  // the Base64 text as received
    TresDFe resDFe;
    TresEvento resEvento;
    TprocEvento procEvento;
    std::string XML;      // the recognised document, beginning with the UTF-8 declaration
    std::string NomeArq;  // filled by the services that save the document
};

class TdocZipCollection : public VERIdOrovizIdoz<TdocZipCollectionItem> {
public:
    TdocZipCollectionItem& Items(int Index) { return GetItem(Index); }
    const TdocZipCollectionItem& Items(int Index) const { return GetItem(Index); }
};

// Reads the reply put into Leitor.Arquivo. LerXml returns false when retDistDFeInt is missing and, without
// reading it, when the reply is longer than TamanhoMaximoRetorno. Anything that fails inside raises
// std::runtime_error (not the fiscal exception) with a message naming the cause: a schema attribute no kind
// matches (the conversion's own message), corrupt Base64, a broken compressed stream, a packet that unpacks to
// more than LimiteDescompactacao bytes or takes the packets of the reply together past
// LimiteDescompactacaoRetorno (inflating stops at the limit, so memory stays bounded by it), a packet that is
// not well-formed XML or carries a DTD, a date that cannot be read.
class TRetDistDFeInt {
public:
    explicit TRetDistDFeInt(std::string AtpDFe);  // "CTe", "NFe" or "MDFe"

    TLeitor Leitor;
    std::string versao;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int cStat = 0;
    std::string xMotivo;
    TDateTime dhResp = 0;
    std::string ultNSU;
    std::string maxNSU;
    TdocZipCollection docZip;
    std::string XML;                                           // the whole reply as read
    size_t LimiteDescompactacao = LimiteDescompactacaoPadrao;  // per packet, in bytes
    // Every packet of one reply together, in bytes. Fifty documents of the largest size the authorities take fit.
    size_t LimiteDescompactacaoRetorno = 32u * 1024u * 1024u;

    bool LerXml();
    // Loads the file into Leitor.Arquivo (LerArquivoXMLExterno of XmlExterno.h: UTF-16 refused) and reads it.
    bool LerXMLFromFile(const std::string& CaminhoArquivo);

private:
    void LerDocZip(TdocZipCollectionItem& Item);
    std::string Desempacotar(const TdocZipCollectionItem& Item);
    void LerResumoDFe(TLeitor& Doc, TdocZipCollectionItem& Item) const;
    void LerResumoEvento(TLeitor& Doc, TdocZipCollectionItem& Item) const;
    void LerDocumentoProcessado(TLeitor& Doc, TdocZipCollectionItem& Item) const;
    void LerEventoProcessado(TLeitor& Doc, TdocZipCollectionItem& Item) const;
    TpcnTpEvento LerTpEvento(TLeitor& Doc) const;

    std::string FtpDFe;
    size_t Descompactados_ = 0;  // bytes the reply's packets have unpacked to so far
};
