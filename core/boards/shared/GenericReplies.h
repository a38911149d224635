#pragma once
// Replies that are taken off the line without storing anything: 64/65 from the analog board (the answer
// to its service codes) and 36/37 from the PBX board (it echoes the front-end mode).

class FramedComm;

class GenericReplies {
public:
    static void install(FramedComm& analogPbxLink);
};
