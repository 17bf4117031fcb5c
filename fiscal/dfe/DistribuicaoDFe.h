#pragma once

// What the distribution services of the CT-e, MDF-e and NF-e share (distDFeInt): the party and NSU of the query,
// the names of the files the last reply's documents got, the reply with its unpacked documents, its log and the
// text of a failed call. TServicoDistribuicao adds them to a component's web-service base (TServico); the
// component's service supplies the key of the query, the address, the request and the reading of the reply.

#include <memory>
#include <string>

#include "fiscal/dfe/DocumentosDistribuidos.h"
#include "fiscal/dfe/pcnRetDistDFeInt.h"
#include "platform/rtl/StringList.h"

template <class TServico>
class TServicoDistribuicao : public TServico {
public:
    using TServico::TServico;

    std::string ClassName() const override { return "TDistribuicaoDFe"; }

    std::string CNPJCPF;  // the interested party
    std::string ultNSU;
    std::string NSU;

    // The name, without folder, given to the last docZip of the reply; empty when that one got none.
    const std::string& NomeArq() const { return FNomeArq; }
    // The names, without folder, of the documents and events of the last reply that got one, in reply order.
    const TStringList& ListaArqs() const { return FListaArqs; }
    // The last reply with its unpacked documents; each written one holds its file's full name in NomeArq.
    const TRetDistDFeInt& retDistDFeInt() const { return *FretDistDFeInt; }

protected:
    // Empties NomeArq and ListaArqs and makes the reply anew for the document kind Sigla ("CTe").
    void LimparDistribuicao(const std::string& Sigla) {
        FNomeArq.clear();
        FListaArqs.Clear();
        FretDistDFeInt = std::make_unique<TRetDistDFeInt>(Sigla);
    }

    std::string MontarTextoLog() override { return TextoLogDistribuicao(*FretDistDFeInt); }
    std::string MontarTextoErro(const std::exception& /*E*/) override {
        return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
    }

    std::string FNomeArq;
    TStringList FListaArqs;
    std::unique_ptr<TRetDistDFeInt> FretDistDFeInt;
};
