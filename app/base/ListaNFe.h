#pragma once

#include <cstdint>
#include <string>

#include "fiscal/nfe/pcnNFe.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

// The NF-e list through which the main window reads invoice files: a file loaded into NF-e models, reached by
// index as the NF-e component's own list reaches them. TListaNFeXml implements it with the NF-e XML reader; the
// NF-e component's list can take its place behind the same calls.
class TListaNFe {
public:
    virtual ~TListaNFe() = default;

    // Removes and frees every NF-e.
    virtual void Clear() = 0;
    // Appends one NF-e per document the file holds (a bare NFe or an nfeProc with its protocol, alone or several
    // inside one root such as a lot); true when the list holds at least one NF-e afterwards. A missing or unreadable
    // file raises EInOutError; a failing document raises the reader's failure, the documents before it staying in the
    // list. Maximo stops the reading after that many documents (an import that takes the first reads one).
    virtual bool LoadFromFile(const std::string& Arquivo, size_t Maximo = SIZE_MAX) = 0;
    virtual int Count() const = 0;
    // The NF-e at 0-based Indice; std::out_of_range when there is none.
    virtual const nfe::TNFe& Items(int Indice) const = 0;
};

// The list over the NF-e XML reader. The file is outside input: it must be well-formed XML without a document
// type declaration and at most TamanhoMaximoXMLExterno bytes, else EROZuException names the file and the fault
// and nothing is added. Bytes that are not valid UTF-8 are read as Windows-1252.
class TListaNFeXml : public TListaNFe {
public:
    void Clear() override { notas_.Clear(); }
    bool LoadFromFile(const std::string& Arquivo, size_t Maximo = SIZE_MAX) override;
    int Count() const override { return notas_.Count(); }
    const nfe::TNFe& Items(int Indice) const override { return notas_.Items(Indice); }

private:
    VERIdOrovizIdoz<nfe::TNFe> notas_;
};
